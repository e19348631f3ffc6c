/*
 * Sets a glyph one line space above its anchor, or above the stem's length when `up` is set, and
 * copies it with its offset.
 */
#include "model/notes/SuonoAperto.h"

namespace {
constexpr int32_t kSuonoApertoPointers[] = {4, 8, 20};
constexpr FieldSwap kSuonoApertoSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(SuonoAperto, "SuonoAperto", SuonoApertoCreator, kSuonoApertoPointers, kSuonoApertoSwaps);

Point SuonoAperto::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // Width 200, length 700 and line space 100 at (1000, 2000) give (900, 1200).
    if (placing.up) return Point{x0 - w / 2, y0 - l - s};
    return Point{x0 + w / 2, y0 - s};
}

GlyphNoteAttribute* SuonoAperto::MakeCopy(FontSymbol* glyph) const {
    return new SuonoAperto(GetOffset().h, GetOffset().v, glyph);
}
