#pragma once

#include "dialogs/commands/DurationButtons.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

class Document;

// "Articulations": one of fourteen articulations, chosen on two rows of
// picture buttons, for every selected note or only for the selected notes of
// one note value, number of dots and tuplet ratio. The value and dot buttons
// are usable only while the filter is chosen, and keep their pressed look
// while they are not. The dialog opens with the settings the document's
// "AuxNotePref" record kept from the last run; a kept choice the buttons
// cannot show opens as the accent, or a quarter note without dots.
class DApplicaArticolazioni : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 312;
    static constexpr int kEverySelected = 1019;
    static constexpr int kOfDuration = 1020;
    static constexpr int kFirstNumberField = 1013;
    static constexpr int kSecondNumberField = 1014;
    static constexpr int kFirstNumberSpin = 1024;
    static constexpr int kSecondNumberSpin = 1025;
    static constexpr int kArticulations = 14;
    // The articulation buttons by number 1 .. 14: the odd numbers make the
    // upper row, the even ones the lower row, pairs standing one above the other.
    static constexpr std::array<int, kArticulations> kArticulationButtons = {
        1007, 1017, 1008, 1018, 1009, 1021, 1010, 1022, 1011, 1023, 1012, 1026, 1015, 1027};
    static constexpr DurationButtons::ValueIds kValueButtons = {1037, 1038, 1039, 1040,
                                                                1041, 1042, 1043, 1044};
    static constexpr DurationButtons::DotIds kDotButtons = {1045, 1016, 1046, 1047};
    // The articulation codes 11 .. 24 (number + 10) and the mode codes.
    static constexpr int kFirstArticulationCode = 11;
    static constexpr int kLastArticulationCode = 24;
    static constexpr int16_t kModeEverySelected = 115;
    static constexpr int16_t kModeOfDuration = 116;
    // The tuplet numbers' range, and the spins' (the field's check brings them back).
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 99;
    static constexpr int kSpinMaxNumber = 100;
    // The record keeps the dot count plus this (105 for no dot).
    static constexpr int kRecordDotBase = 105;

    explicit DApplicaArticolazioni(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    void Refresh();
    void ShowMode();

    DurationButtons _buttons;
    int32_t _articulation;
    int32_t _mode;
    int32_t _firstNumber;
    int32_t _secondNumber;
};
