/*
 * Keeps the fonts, flags and coda type of repeat signs and hands all but the coda type to
 * gScoreSymbols. Apply copies bare pointers, so the settings refer to the record's own font
 * objects.
 */
#include "model/structure/preferences/RipetitionPref.h"

#include "model/structure/preferences/ScoreSymbolSettings.h"

namespace {
constexpr int32_t kRipetitionPrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24, 28};
// The flags at 32 and 33 are single bytes and need no swap, so the list goes from the pointer at
// 28 to the coda type at 34.
constexpr FieldSwap kRipetitionPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28), Word16(34)};
} // namespace

PERSISTENT_CLASS(RipetitionPref, "RipetitionPref", RipetitionPrefCreator, kRipetitionPrefPointers,
                 kRipetitionPrefSwaps);

RipetitionPref::RipetitionPref(ZunaFont* endingFont, ZunaFont* codaFont, uint8_t flag32, uint8_t flag33,
                               int16_t codaType)
    : ClassPreferences("RipetitionPref") {
    _endingFont = endingFont;
    _codaFont = codaFont;
    _flag32 = flag32;
    _flag33 = flag33;
    _codaType = codaType;
}

RipetitionPref::~RipetitionPref() {
    ClearPointer(this, _endingFont);
    ClearPointer(this, _codaFont);
}

void RipetitionPref::Apply() {
    gScoreSymbols.endingFont = _endingFont;
    gScoreSymbols.codaFont = _codaFont;
    gScoreSymbols.repeatFlag32 = _flag32;
    gScoreSymbols.repeatFlag33 = _flag33;
}
