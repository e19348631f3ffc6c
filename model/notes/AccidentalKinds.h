#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The eleven accidental kinds, their codes and the "#" names of their glyphs:
// "#", "G" for a grace note, "O" for an ornament accidental, the kind letter,
// "(" for the parenthesised form ("#d" a sharp, "#GB" a grace double flat,
// "#Ob(" a parenthesised ornament flat).
//
// The accidental code of a note (its byte of the note record) is the
// alteration in force on the note, which playback reads: the accidental
// upkeep writes it for every note, from the note's accidental or, without one,
// from the key signature and the accidentals before it in the measure. Code 0
// is therefore the unaltered pitch: a note that shows no accidental in C major
// and a note with a natural sign both hold 0 and sound the same, and a new
// note's 0 is replaced by the upkeep before it is played.
namespace AccidentalKinds {

enum Code : uint8_t {
    kNatural = 0,
    kSharp = 1,
    kFlat = 2,
    kDoubleSharp = 3,
    kDoubleFlat = 4,
    kMonesis = 5,
    kMonoBemolle = 6,
    kTriesis = 7,
    kTriBemolle = 8,
    kNaturalUp = 9,
    kNaturalDown = 10,
};
constexpr int kCount = 11;

// The kind letter of a code; 0 for a code outside the eleven.
char LetterOf(uint8_t code);
// The code of a kind letter (case-sensitive).
std::optional<uint8_t> CodeOfLetter(char letter);
// The code carried by a "#" name; none for a name of another form or without a kind letter.
std::optional<uint8_t> CodeOfName(std::string_view name);
// The "#" name of an accidental; empty for a code outside the eleven.
std::string NameOf(uint8_t code, bool grace, bool ornament, bool parenthesised);

} // namespace AccidentalKinds
