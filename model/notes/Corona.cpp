/*
 * Places a glyph above or below its note according to kind and stem direction, and copies it with
 * its kind.
 */
#include "model/notes/Corona.h"

namespace {
constexpr int32_t kCoronaPointers[] = {4, 8, 20};
constexpr FieldSwap kCoronaSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Corona, "Corona", CoronaCreator, kCoronaPointers, kCoronaSwaps);

bool Corona::IsUpper() const {
    return _kind == 0 || _kind == 2 || _kind == 4;
}

// Smaller y is higher. At (100, 200) with width 20, stem 35 and line space 10, an upper kind lands
// at (90, 155) stem up and (95, 180) stem down, a lower one at (87, 230) and (90, 255).
Point Corona::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    if (IsUpper()) {
        if (placing.up) return Point{x0 - w / 2, y0 - l - s};
        return Point{x0 - w / 4, y0 - 2 * s};
    }
    if (placing.up) return Point{x0 - (2 * w) / 3, y0 + 3 * s};
    return Point{x0 - w / 2, y0 + l + 2 * s};
}

GlyphNoteAttribute* Corona::MakeCopy(FontSymbol* glyph) const {
    return new Corona(GetOffset().h, GetOffset().v, _kind, glyph);
}
