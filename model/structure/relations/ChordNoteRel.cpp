#include "model/structure/relations/ChordNoteRel.h"

#include "model/structure/document/SymbolKeys.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

void ChordNoteRel::Append(Chords* chord, GenericNote* note) {
    AggregationRel::Link(chord, note);
}
void ChordNoteRel::InsertAfter(Chords* chord, GenericNote* note, GenericNote* after) {
    AggregationRel::InsertAfter(chord, note, after);
}
void ChordNoteRel::Unlink(GenericNote* note) {
    AggregationRel::Unlink(note);
}
Chords* ChordNoteRel::GetChord(GenericNote* note) {
    Chords* chord = Parent(note);
    Check(chord != nullptr, "ch", "ChordNoteRel", 16);
    return chord;
}

void ChordNoteRel::Link(Document* document, Measure* measure, Staff* staff, Chords* chord,
                        GenericNote* note) {
    Check(document && measure && staff && chord && note, "d && m && st && c && n", "ChordNoteRel", __LINE__);
    const int32_t top = staff->GetTop();
    const int16_t step = SymbolKeys::NoteStep(note);
    GenericNote* previous = nullptr;
    // The walk reads the links; it ends where the note is linked.
    for (GenericNote* current : LinkedChildrenOf<ChordNoteRel>(chord)) {
        // The stem's order: notes on a staff further down, or on the same staff
        // with a lower step, come after the new note.
        Staff* currentStaff = SymbolKeys::NoteStaff(current);
        const bool lowerStaff = currentStaff && currentStaff->GetTop() > top;
        if (lowerStaff || (currentStaff == staff && SymbolKeys::NoteStep(current) < step)) {
            AggregationRel::InsertAfter(chord, note, previous);
            return;
        }
        previous = current;
    }
    AggregationRel::Link(chord, note);
}
