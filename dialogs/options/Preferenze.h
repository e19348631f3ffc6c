#pragma once

#include "dialogs/options/DPreferenze.h"
#include "display/DialogWindow.h"
#include "model/structure/preferences/ProgramSettings.h"

#include <cstdint>

// The facade of "Préférences", read by the preferences command through its
// getters: the connection values the command gives the current document.
class Preferenze : public DialogWindow, public DPreferenze {
public:
    // The argument is not used.
    explicit Preferenze(int, QWidget* parent = nullptr) : DPreferenze(parent) {}

    int16_t GetBracketThickness() const { return int16_t(Value(IndexOf(&GetPrefBracketThickness))); }
    int16_t GetBracketGap() const { return int16_t(Value(IndexOf(&GetPrefBracketSpacing))); }
    int16_t GetBraceGap() const { return int16_t(Value(IndexOf(&GetPrefBraceSpacing))); }
};
