#include "model/notes/Accident.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"

namespace {
constexpr int32_t kPointers[] = {4, 8, 20};
constexpr FieldSwap kSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kHundredths = 100;
} // namespace

PERSISTENT_CLASS(Accident, "Accident", AccidentCreator, kPointers, kSwaps);

// Measured from the head, not from the accidental's own glyph.
Point Accident::DrawingPoint(GraphicPort* port, int32_t, int32_t size, Point at, Stem* stem) {
    const int32_t gap = gNoteLayout.accidentalNoteGap * size / kHundredths;
    int32_t headRight = 0;
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(this));
    if (stem->IsUp() && note && note->GetHead()) {
        Rect head;
        note->GetHead()->GetBounds(head, port, size, note->GetSize());
        headRight = head.right;
    }
    return Point{at.h - (gap + headRight), at.v};
}

GlyphNoteAttribute* Accident::MakeCopy(FontSymbol* glyph) const {
    return new Accident(GetOffset().h, GetOffset().v, glyph);
}

// An older name is rewritten to its "#" form; a name with no kind word keeps
// its form (the symbol table builds it as an empty symbol).
std::string Accident::CopiedGlyphName() const {
    return CopiedAccidentalName(std::string(GetGlyph()->GetName()).c_str());
}
