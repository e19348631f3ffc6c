#pragma once

#include "dialogs/commands/DFrasiCoda.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Codas", read by the codas command.
class FrasiDiCoda : public DialogWindow, public DFrasiCoda {
public:
    explicit FrasiDiCoda(Document* document, QWidget* parent = nullptr) : DFrasiCoda(document, parent) {}

    // 1 .. 10, the chosen entry.
    int16_t GetKind() const { return int16_t(_kindIndex + 1); }
    int16_t GetMeasure() const { return _measure; }
};
