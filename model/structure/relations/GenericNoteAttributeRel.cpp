/*
 * Hangs attributes on a note through the aggregation base; an attribute alone is enough to unlink
 * it or find its note.
 */
#include "model/structure/relations/GenericNoteAttributeRel.h"

void GenericNoteAttributeRel::Link(GenericNote* note, NoteAttribute* attribute) {
    AggregationRel::Link(note, attribute);
}
void GenericNoteAttributeRel::Unlink(NoteAttribute* attribute) {
    AggregationRel::Unlink(attribute);
}
GenericNote* GenericNoteAttributeRel::GetGenericNote(NoteAttribute* attribute) {
    return Parent(attribute);
}
