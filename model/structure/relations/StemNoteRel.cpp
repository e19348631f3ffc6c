/*
 * Hangs notes on stems and keeps them sorted. Link takes the stem-up flag from the stem, then
 * walks the notes already there to find the place of the new one. Append and InsertAfter do no
 * sorting, so a caller who uses them has to keep the order that Link's walk relies on.
 */
#include "model/structure/relations/StemNoteRel.h"

#include "model/structure/document/SymbolKeys.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

void StemNoteRel::Append(Stem* stem, GenericNote* note) {
    AggregationRel::Link(stem, note);
}
void StemNoteRel::InsertAfter(Stem* stem, GenericNote* note, GenericNote* after) {
    AggregationRel::InsertAfter(stem, note, after);
}
void StemNoteRel::Unlink(GenericNote* note) {
    AggregationRel::Unlink(note);
}
Stem* StemNoteRel::GetStem(GenericNote* note) {
    return Parent(note);
}

bool StemNoteRel::Link(Document* document, Measure* measure, Staff* staff, Stem* stem, GenericNote* note) {
    Check(document && measure && staff && stem && note, "d && m && st && s && n", "StemNoteRel", __LINE__);
    const uint8_t direction = SymbolKeys::StemDirection(stem);
    SymbolKeys::SetNoteStemUp(note, direction == 1 || direction == 3 ? 1 : 0);
    const int32_t top = staff->GetTop();
    const int16_t step = SymbolKeys::NoteStep(note);
    GenericNote* previous = nullptr;
    // The walk reads the links; it ends where the note is linked.
    for (GenericNote* current : LinkedChildrenOf<StemNoteRel>(stem)) {
        Staff* currentStaff = SymbolKeys::NoteStaff(current);
        // A greater top means a lower staff. With steps 9 and 5 on the staff, a new step 7 stops
        // at 5 and goes in after 9; an equal step does not stop the walk, so the new note follows
        // it.
        if (currentStaff->GetTop() > top || (currentStaff == staff && SymbolKeys::NoteStep(current) < step)) {
            // Still null when the first note already belongs below, which makes the new note the
            // first.
            AggregationRel::InsertAfter(stem, note, previous);
            return true;
        }
        previous = current;
    }
    AggregationRel::Link(stem, note);
    return true;
}
