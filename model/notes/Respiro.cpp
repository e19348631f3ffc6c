#include "model/notes/Respiro.h"

namespace {
constexpr int32_t kRespiroPointers[] = {4, 8, 20};
constexpr FieldSwap kRespiroSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Respiro, "Respiro", RespiroCreator, kRespiroPointers, kRespiroSwaps);

Point Respiro::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    if (placing.up) return Point{x0 - w / 2, y0 - l - 2 * s};
    return Point{x0 + w / 2, y0 - 2 * s};
}

GlyphNoteAttribute* Respiro::MakeCopy(FontSymbol* glyph) const {
    return new Respiro(GetOffset().h, GetOffset().v, glyph);
}
