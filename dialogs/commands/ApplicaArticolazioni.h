#pragma once

#include "dialogs/commands/DApplicaArticolazioni.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Articulations": the dialog as a window of the program, read
// by the articulation command through its getters.
class ApplicaArticolazioni : public DialogWindow, public DApplicaArticolazioni {
public:
    explicit ApplicaArticolazioni(Document* document, QWidget* parent = nullptr)
        : DApplicaArticolazioni(document, parent) {}

    // The articulation's number, 1 (accent) .. 14 (staccato over tenuto).
    int16_t GetArticulation() const { return int16_t(_articulation - (kFirstArticulationCode - 1)); }
    // 115 every selected note, 116 only those of the duration.
    int16_t GetMode() const { return int16_t(_mode); }
    // 1 double whole .. 8 sixty-fourth.
    int16_t GetValueIndex() const { return int16_t(_buttons.ValueIndex()); }
    // 1 to 4 dots, 0 for none.
    int16_t GetDotCount() const { return DurationButtons::DotCountOfCode(_buttons.DotCode()); }
    int32_t GetFirstNumber() const { return _firstNumber; }
    int32_t GetSecondNumber() const { return _secondNumber; }
};
