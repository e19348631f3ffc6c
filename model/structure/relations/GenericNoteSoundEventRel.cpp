/*
 * Hangs sound events on a note through the aggregation base; this link is separate from the
 * event's link to a time mark.
 */
#include "model/structure/relations/GenericNoteSoundEventRel.h"

void GenericNoteSoundEventRel::Link(GenericNote* note, SoundEvent* event) {
    AggregationRel::Link(note, event);
}
void GenericNoteSoundEventRel::Unlink(GenericNote*, SoundEvent* event) {
    AggregationRel::Unlink(event);
}
GenericNote* GenericNoteSoundEventRel::GetGenericNote(SoundEvent* event) {
    return Parent(event);
}
