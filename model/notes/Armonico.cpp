/*
 * Places its glyph by stem direction; a copy keeps the offsets but takes the glyph passed in.
 */
#include "model/notes/Armonico.h"

namespace {
constexpr int32_t kArmonicoPointers[] = {4, 8, 20};
constexpr FieldSwap kArmonicoSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Armonico, "Armonico", ArmonicoCreator, kArmonicoPointers, kArmonicoSwaps);

Point Armonico::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // Half a width left and a stem length higher: x0 100, y0 200, w 30, l 70 give (85, 130).
    if (placing.up) return Point{x0 - w / 2, y0 - l};
    return Point{x0, y0 - s};
}

GlyphNoteAttribute* Armonico::MakeCopy(FontSymbol* glyph) const {
    return new Armonico(GetOffset().h, GetOffset().v, glyph);
}
