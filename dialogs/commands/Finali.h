#pragma once

#include "dialogs/commands/DFinali.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Terminaisons", read by the endings command.
class Finali : public DialogWindow, public DFinali {
public:
    explicit Finali(Document* document, QWidget* parent = nullptr) : DFinali(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    // The label of the ticked passes; empty when none is.
    const char* GetText() { return BuildText(); }
};
