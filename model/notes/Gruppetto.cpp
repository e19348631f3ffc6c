/*
 * Registers Gruppetto and gives its placement rule, which raises the glyph two line spaces and,
 * for an upward stem, the stem's length as well.
 */
#include "model/notes/Gruppetto.h"

namespace {
constexpr int32_t kGruppettoPointers[] = {4, 8, 20};
constexpr FieldSwap kGruppettoSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Gruppetto, "Gruppetto", GruppettoCreator, kGruppettoPointers, kGruppettoSwaps);

Point Gruppetto::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // With width 40, stem length 280, line space 80 and the point at (500, 600), an upward stem
    // gives (480, 160) and a downward one (490, 440).
    if (placing.up) return Point{x0 - w / 2, y0 - l - 2 * s};
    return Point{x0 - w / 4, y0 - 2 * s};
}

GlyphNoteAttribute* Gruppetto::MakeCopy(FontSymbol* glyph) const {
    return new Gruppetto(GetOffset().h, GetOffset().v, glyph);
}
