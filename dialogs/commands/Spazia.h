#pragma once

#include "dialogs/commands/DSpazia.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Espacement": the dialog as a window of the program, read by
// the spacing command through its getters.
class Spazia : public DialogWindow, public DSpazia {
public:
    explicit Spazia(Document* document, QWidget* parent = nullptr) : DSpazia(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    bool IsAllStaves() const { return _allStaves != 0; }
};
