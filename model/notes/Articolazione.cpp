#include "model/notes/Articolazione.h"

namespace {
constexpr int32_t kArticolazionePointers[] = {4, 8, 20};
constexpr FieldSwap kArticolazioneSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Articolazione, "Articolazione", ArticolazioneCreator, kArticolazionePointers,
                 kArticolazioneSwaps);

Point Articolazione::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    if (placing.up) return Point{x0 - w / 2, y0 - l - s};
    return Point{_kind == kStaccato ? x0 + w : x0, y0 - s};
}

GlyphNoteAttribute* Articolazione::MakeCopy(FontSymbol* glyph) const {
    return new Articolazione(GetOffset().h, GetOffset().v, _kind, glyph);
}
