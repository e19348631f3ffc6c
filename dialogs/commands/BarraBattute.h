#pragma once

#include "dialogs/commands/DBarraBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Barres de mesure": the dialog as a window of the program,
// read by the bar-line command through its getters.
class BarraBattute : public DialogWindow, public DBarraBattuta {
public:
    explicit BarraBattute(Document* document, QWidget* parent = nullptr) : DBarraBattuta(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    // 6 left, 7 right.
    int16_t GetSide() const { return _side; }
    // The code of the kind: 0 single, 1 repeat end, 2 final, 3 double, 5 dashed, 4 none.
    int16_t GetKind() const;
    // The code of the format: 0 through the staves and the gaps, 1 on each staff, 2 only in the gaps.
    int16_t GetFormat() const;
};
