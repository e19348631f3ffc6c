#pragma once

#include <cstdint>

namespace ui {
class Dialog;
}

// What the dialogs "Nb. de mesures par système" and "Nb. de systèmes par
// page" share: the count (1013, with the spin 1024), the choice between all
// systems or pages (1019, mode 12) and a range of them (1020, mode 13), and
// the two range fields (1014, 1015), a click into which chooses the range.
// The count is at least 1 and at most 100, a number out of these bounds
// replaced by the bound with a beep; 16 or more is taken only when the user
// confirms the question of the dialog's string, and Cancel puts 15.
class LayoutCountFields {
public:
    static constexpr int kCountField = 1013;
    static constexpr int kFromField = 1014;
    static constexpr int kToField = 1015;
    static constexpr int kCountSpin = 1024;
    static constexpr int kFromSpin = 1025;
    static constexpr int kToSpin = 1026;
    static constexpr int kAll = 1019;
    static constexpr int kRange = 1020;
    static constexpr int16_t kModeAll = 12;
    static constexpr int16_t kModeRange = 13;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 100;
    // Counts above this one are confirmed.
    static constexpr int kPlainCount = 15;
    // The range fields' spins run over these numbers.
    static constexpr int kSpinFirst = 1;
    static constexpr int kSpinLast = 1000;

    // Listens to the count, the radio buttons and the range fields;
    // `question` is the string asked for a count above 15.
    LayoutCountFields(ui::Dialog& dialog, int question, int16_t mode);

    // Sets the count's spin up, writes "1" into the count and selects the mode's button.
    void Initialise();

    int16_t Count() const { return _count; }
    int16_t Mode() const { return _mode; }

private:
    void CheckCount();
    void ChooseMode(int16_t mode);

    ui::Dialog& _dialog;
    int _question;
    int16_t _count = kMinCount;
    int16_t _mode;
};
