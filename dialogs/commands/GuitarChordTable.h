#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The fixed table of the guitar chord diagrams: for each of 12 roots (0 "C"
// to 11 "B", by semitones) and 2 modes (0 major, 1 minor) an ordered list of
// chords, each with the label of the dialog's list, the name shown beside the
// preview, the fret font that holds its diagram (1, 2 or 3 for ZunaFrets1 to
// ZunaFrets3) and the diagram's character code in that font. A chord goes on
// the score as a text of that one character in that face.
class GuitarChordTable {
public:
    static constexpr int kRoots = 12;
    static constexpr int kModes = 2;
    // The fret fonts, numbered 1 to kFaces.
    static constexpr int kFaces = 3;

    struct Chord {
        int16_t root;
        int16_t mode;
        const char* label;
        const char* name;
        int16_t face;
        int16_t code;
    };

    // Every chord, by root, then mode, then variant.
    static std::span<const Chord> All();
    // The chords of one root and mode, variant 0 first; empty outside the ranges.
    static std::span<const Chord> Of(int root, int mode);
    // The chord of that root, mode and variant; null when there is none.
    static const Chord* Find(int root, int mode, int variant);
    // The face name of a fret font number, "ZunaFrets1" .. "ZunaFrets3".
    static const char* FaceName(int face);
    // The fret font number of a face name, 0 when it is none.
    static int FaceNumber(std::string_view face);
};
