/*
 * Exposes the accidental scope held by the dialog base class through one getter.
 */
#pragma once

#include "dialogs/options/DOpzioniAlterazioni.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration des accidents".
class OpzioniAlterazioni : public DialogWindow, public DOpzioniAlterazioni {
public:
    // Document and parent go to the base; the window is ignored.
    OpzioniAlterazioni(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniAlterazioni(document, parent) {
        (void)window;
    }

    int16_t GetScope() const { return _scope; }
};
