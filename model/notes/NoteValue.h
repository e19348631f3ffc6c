#pragma once

#include <cstdint>

// The note-value codes that chords, rests, tuplets, playback and MIDI files
// share: 11 double whole, 1 whole, 2 half, 4 quarter and 8 to 128 for the
// flagged values. Durations are thousandths of a whole note.
class NoteValue {
public:
    static constexpr uint8_t kDoubleWhole = 11;
    static constexpr uint8_t kWhole = 1;
    static constexpr uint8_t kHalf = 2;
    static constexpr uint8_t kQuarter = 4;
    static constexpr uint8_t kEighth = 8;
    static constexpr uint8_t kHundredTwentyEighth = 128;

    // The thousandths of a whole note with which tuplet factors start.
    static constexpr double kWholeThousandths = 1000.0;

    // Whether the code is one of the nine.
    static bool IsValid(uint8_t code);
    // Base length in wholes: a double whole lasts as long as a whole. 0 for an unknown code.
    static double BaseWholes(uint8_t code);
    // The head glyph word: "DoppioIntero", "Intero", "Meta", or "Quarto" for
    // the quarter and every shorter value; null for an unknown code.
    static const char* HeadWord(uint8_t code);
    // The value part of a flag glyph's name ("8\xA1" .. "128\xA1"); null for
    // the values without a flag.
    static const char* FlagWord(uint8_t code);
    // Whether chords of the value are drawn with a stem (all but whole and double whole).
    static bool HasStem(uint8_t code) { return code != kWhole && code != kDoubleWhole; }
    // base × (2 − 1 / 2^dots) × tupletFactor, the factor starting at 1000.
    static double Duration(uint8_t code, int dots, double tupletFactor);
};
