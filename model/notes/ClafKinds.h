#pragma once

#include <cstdint>

// The clef kinds 1 to 13: the glyph of each kind, the y at which its origin
// sits (hundredths of the line space from the bottom line of a five-line
// staff, negative upward) and the step offset that playback and note editing
// add to a note's staff step to find its pitch. The palette names the kinds by
// descriptor names ("_ChiaveSol_" ...), two of which share kind 8.
class ClafKinds {
public:
    static constexpr uint8_t kFirst = 1;
    static constexpr uint8_t kLast = 13;
    // The treble clef, which also stands for any kind out of range.
    static constexpr uint8_t kTreble = 1;

    static bool IsValid(int kind) { return kind >= kFirst && kind <= kLast; }
    // The kind itself when valid, else the treble clef.
    static uint8_t Sound(int kind) { return IsValid(kind) ? static_cast<uint8_t>(kind) : kTreble; }
    // Each of these reads the kind through Sound.
    static const char* GlyphName(int kind);
    static int32_t Y(int kind);
    static int32_t StepOffset(int kind);
    // The kind of a palette descriptor name; 0 for a name outside the table.
    static uint8_t KindOfPaletteName(const char* name);
};
