/*
 * Ties attributes to their note through the shared single-aggregation operations. Link appends
 * last, so attributes stay in the order they were linked, and GetGenericNote is null after Unlink.
 */
#include "model/structure/GenericNoteAttributeRel.h"

void GenericNoteAttributeRel::Link(GenericNote* note, NoteAttribute* attribute) {
    SingleAggregationRel::Link(note, attribute);
}
void GenericNoteAttributeRel::Unlink(NoteAttribute* attribute) {
    SingleAggregationRel::Unlink(attribute);
}
GenericNote* GenericNoteAttributeRel::GetGenericNote(NoteAttribute* attribute) {
    return Parent(attribute);
}
