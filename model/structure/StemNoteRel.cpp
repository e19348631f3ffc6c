#include "model/structure/StemNoteRel.h"

void StemNoteRel::Append(Stem* stem, GenericNote* note) {
    SingleAggregationRel::Link(stem, note);
}
void StemNoteRel::InsertAfter(Stem* stem, GenericNote* note, GenericNote* after) {
    SingleAggregationRel::InsertAfter(stem, note, after);
}
void StemNoteRel::Unlink(GenericNote* note) {
    SingleAggregationRel::Unlink(note);
}
Stem* StemNoteRel::GetStem(GenericNote* note) {
    return Parent(note);
}
