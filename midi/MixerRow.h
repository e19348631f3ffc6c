#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class DocStaff;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// One row of the mixer: the playback settings of one staff of the score, for
// the voice slot that the row shows. Its staff records are the staff's own
// (several for a staff made of sub-staves): values are read from the first
// and written to all alike. The switches shown (play, solo, record) are the
// row's; the numeric cells, the instrument, program and port cells show the
// shown slot's values.
class MixerRow {
public:
    enum Column {
        Volume,
        On,
        Solo,
        Record,
        Pan,
        Program,
        Instrument,
        Voice,
        Channel,
        Port,
        Trans,
        Staff,
        Number
    };
    static constexpr int kColumns = Number + 1;

    MixerRow(int index, std::vector<DocStaff*> records, const QString& staffName);

    // Makes the row's controls on line `line` of the grid.
    void Build(QWidget* parent, QGridLayout* grid, int line);
    // Reads the row's switches and shown slot's values from its first record
    // and shows them (the shown slot stays).
    void Refresh();
    // Shows the switches as the row's flags say; in solo mode the play switch
    // of a row that is not soloed cannot be used.
    void ShowSwitches(bool soloMode);

    int Index() const { return _index; }
    const std::vector<DocStaff*>& Records() const { return _records; }
    DocStaff* First() const { return _records.front(); }
    int ShownSlot() const { return _shownSlot; }
    void SetShownSlot(int slot);

    bool _playOn = true;
    bool _solo = false;
    bool _record = false;

    QSpinBox* _volume = nullptr;
    QCheckBox* _on = nullptr;
    QCheckBox* _soloBox = nullptr;
    QCheckBox* _recordBox = nullptr;
    QSpinBox* _pan = nullptr;
    QPushButton* _program = nullptr;
    QPushButton* _instrument = nullptr;
    QSpinBox* _voice = nullptr;
    QSpinBox* _channel = nullptr;
    QPushButton* _port = nullptr;
    QSpinBox* _trans = nullptr;
    QLabel* _staff = nullptr;
    QLabel* _number = nullptr;

private:
    int _index;
    std::vector<DocStaff*> _records;
    QString _staffName;
    int _shownSlot = 1;
};
