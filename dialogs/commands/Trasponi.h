#pragma once

#include "dialogs/commands/DTrasponi.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Transposition": the dialog as a window of the program, read
// by the transposition command through its getters.
class Trasponi : public DialogWindow, public DTrasponi {
public:
    explicit Trasponi(Document* document, QWidget* parent = nullptr) : DTrasponi(document, parent) {}

    // 15 up, 16 down.
    int16_t GetDirection() const { return int16_t(_direction); }
    // 17 chromatic, 18 diatonic.
    int16_t GetMode() const { return int16_t(_mode); }
    int32_t GetOctaves() const { return _octaves; }
    // The chosen entries: 1 "à l'unisson" .. 26 "octave augmentée", 1 "à l'unisson" .. 8 "octave".
    int16_t GetChromaticInterval() const { return int16_t(_chromaticPosition + 1); }
    int16_t GetDiatonicInterval() const { return int16_t(_diatonicPosition + 1); }
};
