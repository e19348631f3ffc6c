#pragma once

#include "dialogs/commands/DTempoMetronomo.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Tempo": the dialog as a window of the program, read by the
// tempo command through its getters.
class TempoMetronomo : public DialogWindow, public DTempoMetronomo {
public:
    explicit TempoMetronomo(Document* document, QWidget* parent = nullptr)
        : DTempoMetronomo(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    int16_t GetFromBeat() const { return _fromBeat; }
    int16_t GetToBeat() const { return _toBeat; }
    int16_t GetMetronome() const { return _metronome; }
    int16_t GetStartValue() const { return _startValue; }
    int16_t GetEndValue() const { return _endValue; }
    // 1 metronome, 2 accelerando-rallentando.
    int16_t GetForm() const { return _form; }
};
