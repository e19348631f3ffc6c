/*
 * Places an ornament's small accidental by stem direction and glyph width, and makes copies of it
 * with the same offsets.
 */
#include "model/notes/Ornamenti.h"

#include "model/marks/FontSymbol.h"

#include <string_view>

namespace {
constexpr int32_t kOrnamentiPointers[] = {4, 8, 20};
constexpr FieldSwap kOrnamentiSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(Ornamenti, "Ornamenti", OrnamentiCreator, kOrnamentiPointers, kOrnamentiSwaps);

Point Ornamenti::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    // A glyph whose name holds a capital P moves right of the stem line instead.
    const bool shifted = GetGlyph() && GetGlyph()->GetName().find('P') != std::string_view::npos;
    // With x0 200, y0 300, width 40, stem length 70 and line space 20, an up stem gives (180,
    // 190), or (210, 190) when shifted; a down stem gives (220, 260).
    if (placing.up) return Point{shifted ? x0 + w / 4 : x0 - w / 2, y0 - l - 2 * s};
    return Point{x0 + w / 2, y0 - 2 * s};
}

GlyphNoteAttribute* Ornamenti::MakeCopy(FontSymbol* glyph) const {
    return new Ornamenti(GetOffset().h, GetOffset().v, glyph);
}
