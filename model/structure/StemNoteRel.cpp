/*
 * Hangs notes on a stem and takes them off, leaving their order to the caller.
 */
#include "model/structure/StemNoteRel.h"

// Puts the note last without comparing it with the others; use InsertAfter for a place further
// forward.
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
