#pragma once

#include "dialogs/commands/DGruppiIrregolari.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Tuplets": the dialog as a window of the program, read by
// the tuplet command through its getters.
class GruppiIrregolari : public DialogWindow, public DGruppiIrregolari {
public:
    explicit GruppiIrregolari(Document* document, QWidget* parent = nullptr)
        : DGruppiIrregolari(document, parent) {}

    // The number the ratio shows first (3 in 3:2), 1 .. 99.
    int32_t GetFirstNumber() const { return _first; }
    // The number it shows second, 1 .. 99.
    int32_t GetSecondNumber() const { return _second; }
};
