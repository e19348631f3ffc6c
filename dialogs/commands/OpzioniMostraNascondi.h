#pragma once

#include "dialogs/commands/DOpzioniMostraNascondi.h"
#include "display/DialogWindow.h"

// The facade of "Options Montrer - Cacher": the dialog as a window of the
// program; the dialog writes the settings itself, so it has no getters.
class OpzioniMostraNascondi : public DialogWindow, public DOpzioniMostraNascondi {
public:
    explicit OpzioniMostraNascondi(QWidget* parent = nullptr) : DOpzioniMostraNascondi(parent) {}
};
