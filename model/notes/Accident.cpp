#include "model/notes/Accident.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"

#include <algorithm>

namespace {
constexpr int32_t kAccidentPointers[] = {4, 8, 20};
constexpr FieldSwap kAccidentSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kAccidentHundredths = 100;
constexpr int32_t kAccidentFullScale = 100;
// The least room between an accidental and its head: a fifth of the line space.
constexpr int32_t kClearanceFraction = 5;
} // namespace

PERSISTENT_CLASS(Accident, "Accident", AccidentCreator, kAccidentPointers, kAccidentSwaps);

// Measured from the head: left of the stem line by the accidental-to-note gap,
// and for an up stem (whose stem line is the head's right edge) by the head's
// width too. A glyph wider than the gap would then reach over the head: such an
// accidental moves left until its right edge stands a fifth of a line space
// before the head. The x offset moves both the same way, so the columns of a
// chord keep their spacing.
Point Accident::DrawingPoint(GraphicPort* port, int32_t, int32_t size, Point at, Stem* stem) {
    const int32_t gap = gNoteLayout.accidentalNoteGap * size / kAccidentHundredths;
    Rect head{0, 0, 0, 0};
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(this));
    if (note && note->GetHead()) note->GetHead()->GetBounds(head, port, size, note->GetSize());
    const bool up = stem->IsUp();
    const int32_t x = at.h - (gap + (up ? head.right : 0));
    const int32_t headLeft = up ? at.h - (head.right - head.left) : at.h;
    Rect glyph;
    GetGlyph()->GetBounds(glyph, port, size, kAccidentFullScale);
    return Point{std::min(x, headLeft - size / kClearanceFraction - glyph.right), at.v};
}

GlyphNoteAttribute* Accident::MakeCopy(FontSymbol* glyph) const {
    return new Accident(GetOffset().h, GetOffset().v, glyph);
}

// An older name is rewritten to its "#" form; a name with no kind word keeps
// its form (the symbol table builds it as an empty symbol).
std::string Accident::CopiedGlyphName() const {
    return CopiedAccidentalName(std::string(GetGlyph()->GetName()).c_str());
}
