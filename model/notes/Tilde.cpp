/*
 * Registers a glyph attribute of a note and works out the glyph's origin from the placing it is
 * given.
 */
#include "model/notes/Tilde.h"

namespace {
constexpr int32_t kTildePointers[] = {4, 8, 20};
constexpr FieldSwap kTildeSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Tilde, "Tilde", TildeCreator, kTildePointers, kTildeSwaps);

Point Tilde::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // With at (100, 200), width 40, stemLength 60 and lineSpace 20, up gives (80, 140), otherwise
    // (90, 180).
    if (placing.up) return Point{x0 - w / 2, y0 - l};
    return Point{x0 - w / 4, y0 - s};
}

GlyphNoteAttribute* Tilde::MakeCopy(FontSymbol* glyph) const {
    return new Tilde(GetOffset().h, GetOffset().v, glyph);
}
