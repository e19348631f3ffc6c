#pragma once

#include "dialogs/commands/DCambiaDurate.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Changer les durées": the dialog as a window of the program,
// read by the duration command through its getters.
class CambiaDurata : public DialogWindow, public DCambiaDurate {
public:
    explicit CambiaDurata(Document* document, QWidget* parent = nullptr) : DCambiaDurate(document, parent) {}

    // The value code of the chosen value: 11 double whole, else the value's denominator 1 .. 64.
    int16_t GetValueCode() const { return DurationButtons::ValueCodeOfIndex(_buttons.ValueIndex()); }
    // 1 to 4 dots, 0 for none.
    int16_t GetDotCount() const { return DurationButtons::DotCountOfCode(_buttons.DotCode()); }
};
