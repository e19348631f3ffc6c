/*
 * Translates between accidental codes, kind letters and "#" glyph names. One letter table, indexed
 * by code, serves both directions, so a name built by NameOf reads back through CodeOfName to the
 * same code.
 */
#include "model/notes/AccidentalKinds.h"

namespace AccidentalKinds {

namespace {
// The letters in the order of the codes.
constexpr char kAccidentalKindsLetters[kCount] = {'A', 'd', 'b', 'D', 'B', 'm', 'M', 't', 'T', 's', 'S'};
constexpr char kMark = '#';
constexpr char kGrace = 'G';
constexpr char kOrnament = 'O';
constexpr char kParenthesis = '(';
} // namespace

char LetterOf(uint8_t code) {
    return code < kCount ? kAccidentalKindsLetters[code] : 0;
}

std::optional<uint8_t> CodeOfLetter(char letter) {
    for (uint8_t code = 0; code < kCount; ++code)
        if (kAccidentalKindsLetters[code] == letter) return code;
    return std::nullopt;
}

std::optional<uint8_t> CodeOfName(std::string_view name) {
    if (name.empty() || name[0] != kMark) return std::nullopt;
    size_t i = 1;
    // Neither prefix is a kind letter, so skipping them loses nothing, but their order is fixed:
    // "#GOb" gives 2, "#OGb" none.
    if (i < name.size() && name[i] == kGrace) ++i;
    if (i < name.size() && name[i] == kOrnament) ++i;
    if (i >= name.size()) return std::nullopt;
    // Anything after the letter is ignored: "#b" and "#b(" both give 2.
    return CodeOfLetter(name[i]);
}

std::string NameOf(uint8_t code, bool grace, bool ornament, bool parenthesised) {
    const char letter = LetterOf(code);
    if (!letter) return std::string();
    std::string name(1, kMark);
    if (grace) name += kGrace;
    if (ornament) name += kOrnament;
    name += letter;
    if (parenthesised) name += kParenthesis;
    return name;
}

} // namespace AccidentalKinds
