#pragma once

#include "midi/MixerRow.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class Document;
class QGridLayout;
class QLabel;
class WindowZuna;

// "Table de mixage": one row for each staff of the score's first system, with
// the staff's volume, play, solo and record switches, pan, program and
// instrument, shown voice slot, channel, output port and transposition. Each
// change is written at once into all the staff's records, as one edit step of
// the document (so that it is saved and can be undone), and a playback that
// runs hears it at once. The values are bounded: volume 0..127, pan -7..7,
// voice 1..8, channel 1..16, transposition -24..24.
//
// Solo: while some row is soloed the document is in solo mode and only the
// soloed staves sound; the play switches of the other rows cannot be used
// meanwhile (each staff keeps its own). At most one row is armed for
// recording; arming a row that is off switches it on.
class DMixer : public QDialog {
    Q_OBJECT
public:
    // A parent keeps the mixer above its window (a tool window of its own).
    DMixer(WindowZuna* window, Document* document, QWidget* parent = nullptr);
    ~DMixer() override;

    Document* GetDocument() const { return _document; }
    WindowZuna* GetWindow() const { return _window; }
    int RowCount() const { return int(_rows.size()); }
    MixerRow* Row(int index) { return _rows[size_t(index)].get(); }
    // The staff layout of the document still matches the rows.
    bool RowsMatchDocument() const;
    // Shows every row's values again from the staff records (after an undo).
    void RefreshRows();

    // What the instrument dialog hands over: the name first, then set and program.
    void SetTimbreName(const std::string& name) { _timbreName = name; }
    void SetInstrument(int program, int set, int row);
    // What the port dialog hands over: the row's shown slot gets the device,
    // or with all ports every programmed slot of every row.
    void SetPort(int row, int device, bool allPorts);

    // The click on a row's instrument, program or port cell, as the user makes it.
    void ChooseInstrument(int row);
    void ChoosePort(int row, bool allPorts);

    // A line under the rows that tells about ports that have vanished.
    QLabel* Notice() const { return _notice; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadRows();
    void BuildRow(MixerRow& row, QGridLayout* grid, int line);
    // Opens an edit step of the document, runs the change, closes the step and
    // calls the window's edit hook.
    template <class Change> void Store(Change change);
    void StoreNumber(int row, MixerRow::Column column, int value);
    void ClickSwitch(int row, MixerRow::Column column, bool checked);
    void EndSoloMode();
    bool AnySolo() const;
    void ShowAllSwitches();
    void ShowVanishedPorts();

    WindowZuna* _window;
    Document* _document;
    std::vector<std::unique_ptr<MixerRow>> _rows;
    std::string _timbreName;
    QLabel* _notice = nullptr;
};
