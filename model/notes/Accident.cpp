#include "model/notes/Accident.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"

#include <algorithm>

namespace {
constexpr int32_t kAccidentPointers[] = {4, 8, 20};
constexpr FieldSwap kAccidentSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kAccidentHundredths = 100;
constexpr int32_t kAccidentFullScale = 100;
// The least room between an accidental and its head: a fifth of the line space.
constexpr int32_t kClearanceFraction = 5;
// Device pixels more between an accidental and a ledger line: the head's and
// the accidental's ink may each round a pixel toward the other.
constexpr int32_t kLedgerRoundingPixels = 2;

// Whether a ledger line of the stem's heads on the staff runs through
// the accidental's height (top and bottom, system coordinates): the lines
// above the staff reach from its top line out to the highest head's, those
// below out to the lowest head's.
bool LedgerLinesCrossAccident(Staff* staff, Stem* stem, int32_t top, int32_t bottom) {
    if (!staff) return false;
    int32_t above = 0, below = 0;
    for (GenericNote* generic : Children<StemNoteRel>(stem)) {
        auto* other = dynamic_cast<Note*>(generic);
        if (!other || other->IsHidden() || other->FindStaff() != staff) continue;
        const int32_t count = staff->LedgerLineCount(other->GetStep());
        above = std::max(above, count);
        below = std::max(below, -count);
    }
    const int32_t s = staff->GetLineSpace();
    if (above > 0 && top <= staff->GetTop() - s && bottom >= staff->GetTop() - above * s) return true;
    return below > 0 && bottom >= staff->GetBottom() + s && top <= staff->GetBottom() + below * s;
}
// Whether a note of the stem on the staff has its head left of the stem.
bool HasHeadLeftOfStem(Stem* stem, Staff* staff) {
    for (GenericNote* generic : Children<StemNoteRel>(stem)) {
        auto* other = dynamic_cast<Note*>(generic);
        if (other && other->FindStaff() == staff && other->GetSide() == Note::kLeftOfStem) return true;
    }
    return false;
}
} // namespace

PERSISTENT_CLASS(Accident, "Accident", AccidentCreator, kAccidentPointers, kAccidentSwaps);

// Measured from the head: left of the stem line by the accidental-to-note gap,
// and for an up stem (whose stem line is the head's right edge), or a down
// stem with a head of a second left of it, by the head's width too. A glyph wider than the gap would then
// reach over the head: such an accidental moves left until its right edge stands a fifth of a line space
// before the head. The x offset moves both the same way, so the columns of a
// chord keep their spacing. Where a ledger line of the chord runs through
// the accidental's height, the line reaches past the head's ink: the
// accidental then keeps that least room from the line's end instead, as
// engravers set an accidental left of the ledger line. Only the drawing moves:
// the stored offset stays as it was.
Point Accident::DrawingPoint(GraphicPort* port, int32_t, int32_t size, Point at, Stem* stem) {
    const int32_t gap = gNoteLayout.accidentalNoteGap * size / kAccidentHundredths;
    Rect head{0, 0, 0, 0};
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(this));
    if (note && note->GetHead()) note->GetHead()->GetBounds(head, port, size, note->GetSize());
    // The heads of a chord stand left of an up stem, and left of a down stem
    // too where a second puts one there: the signs keep left of them all.
    const bool leftHeads = stem->IsUp() || HasHeadLeftOfStem(stem, note ? note->FindStaff() : nullptr);
    const int32_t x = at.h - (gap + (leftHeads ? head.right : 0));
    const int32_t headLeft = leftHeads ? at.h - (head.right - head.left) : at.h;
    Rect glyph;
    GetGlyph()->GetBounds(glyph, port, size, kAccidentFullScale);
    int32_t clearance = size / kClearanceFraction;
    Staff* staff = note ? note->FindStaff() : nullptr;
    if (LedgerLinesCrossAccident(staff, stem, at.v + glyph.top, at.v + glyph.bottom)) {
        int32_t rounding = kLedgerRoundingPixels;
        port->ScaleFromDevice(rounding);
        clearance += staff->LedgerOverhang(port) + rounding;
    }
    return Point{std::min(x, headLeft - clearance - glyph.right), at.v};
}

GlyphNoteAttribute* Accident::MakeCopy(FontSymbol* glyph) const {
    return new Accident(GetOffset().h, GetOffset().v, glyph);
}

// An older name is rewritten to its "#" form; a name with no kind word keeps
// its form (the symbol table builds it as an empty symbol).
std::string Accident::CopiedGlyphName() const {
    return CopiedAccidentalName(std::string(GetGlyph()->GetName()).c_str());
}
