#pragma once

#include "dialogs/options/DOpzioniNote.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration Notes-Barres-Accidents", read by the notes
// command through its getters.
class OpzioniNote : public DialogWindow, public DOpzioniNote {
public:
    OpzioniNote(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniNote(document, parent) {
        (void)window;
    }

    // The head shape chosen (1 .. 6), 0 when no shape button was pressed.
    int16_t GetHeadShape() const { return _headShape; }
};
