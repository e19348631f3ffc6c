/*
 * Gives the calling code read access to the grace-note choices held by the dialog base class, each
 * narrowed to 16 bits.
 */
#pragma once

#include "dialogs/options/DAcciaccature.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Petites notes - Appogiatures".
class OpzioniAcciaccature : public DialogWindow, public DAcciaccature {
public:
    // The window argument is accepted but not used; document and parent go to the dialog base.
    OpzioniAcciaccature(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DAcciaccature(document, parent) {
        (void)window;
    }

    int16_t GetKind() const { return int16_t(_kind); }
    int16_t GetBorrowFrom() const { return int16_t(_borrowFrom); }
    int16_t GetGraceDurationPercent() const { return int16_t(_gracePercent); }
    int16_t GetCutNoteDurationPercent() const { return int16_t(_cutPercent); }
};
