#pragma once

#include "dialogs/options/DNuovo.h"
#include "display/DialogWindow.h"

// The facade of "Nouveau document": the wizard as a window of the program.
// Its two arguments are not used; it has no getters, since OK hands the new
// score over itself.
class Nuovo : public DialogWindow, public DNuovo {
public:
    Nuovo(int unused1, int unused2, Shell shell) : DNuovo(std::move(shell), nullptr) {
        (void)unused1;
        (void)unused2;
    }
};
