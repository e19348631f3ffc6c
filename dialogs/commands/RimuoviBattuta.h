#pragma once

#include "dialogs/commands/DRimuoviBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Suppression de mesures", read by the remove-measures command.
class RimuoviBattuta : public DialogWindow, public DRimuoviBattuta {
public:
    explicit RimuoviBattuta(Document* document, QWidget* parent = nullptr)
        : DRimuoviBattuta(document, parent) {}

    // The two measure numbers as entered, in either order.
    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    // The number of measures the run covers.
    int16_t GetCount() const { return _count; }
    // The number of measures of the document, a multi-measure rest counting
    // as the measures it stands for.
    int32_t GetMeasureCount() const { return _range.LastNumber() - _range.FirstNumber() + 1; }
};
