/*
 * Sets a glyph two line spaces above its anchor, adding the stem's length when `up` is set; only
 * then does it shift left by half its width.
 */
#include "model/notes/SuonoChiuso.h"

namespace {
constexpr int32_t kSuonoChiusoPointers[] = {4, 8, 20};
constexpr FieldSwap kSuonoChiusoSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(SuonoChiuso, "SuonoChiuso", SuonoChiusoCreator, kSuonoChiusoPointers, kSuonoChiusoSwaps);

Point SuonoChiuso::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // Width 200, length 700 and line space 100 at (1000, 2000) give (900, 1100).
    if (placing.up) return Point{x0 - w / 2, y0 - l - 2 * s};
    return Point{x0, y0 - 2 * s};
}

GlyphNoteAttribute* SuonoChiuso::MakeCopy(FontSymbol* glyph) const {
    return new SuonoChiuso(GetOffset().h, GetOffset().v, glyph);
}
