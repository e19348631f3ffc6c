#pragma once

#include "dialogs/options/DOpzioniVoci.h"
#include "display/DialogWindow.h"

class WindowZuna;

// The facade of "Configuration des voix"; the dialog stores its values itself.
class OpzioniVoci : public DialogWindow, public DOpzioniVoci {
public:
    OpzioniVoci(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniVoci(document, parent) {
        (void)window;
    }
};
