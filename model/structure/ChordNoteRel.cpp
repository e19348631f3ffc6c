/*
 * Forwards a chord's note operations to the aggregation base, with Append using the inherited
 * Link.
 */
#include "model/structure/ChordNoteRel.h"

#include "store/AssertFailed.h"

void ChordNoteRel::Append(Chords* chord, GenericNote* note) {
    Link(chord, note);
}
void ChordNoteRel::InsertAfter(Chords* chord, GenericNote* note, GenericNote* after) {
    AggregationRel::InsertAfter(chord, note, after);
}
void ChordNoteRel::Unlink(GenericNote* note) {
    AggregationRel::Unlink(note);
}
Chords* ChordNoteRel::GetChord(GenericNote* note) {
    Chords* chord = Parent(note);
    // A missing parent is an error here, not an ordinary answer.
    Check(chord != nullptr, "ch", "ChordNoteRel", 16);
    return chord;
}
