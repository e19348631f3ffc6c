/*
 * Ties sound events to the note that owns them, appending on Link and climbing back in
 * GetGenericNote.
 */
#include "model/structure/GenericNoteSoundEventRel.h"

void GenericNoteSoundEventRel::Link(GenericNote* note, SoundEvent* event) {
    SingleAggregationRel::Link(note, event);
}
// The note argument is ignored: the event's own links decide which note it leaves.
void GenericNoteSoundEventRel::Unlink(GenericNote*, SoundEvent* event) {
    SingleAggregationRel::Unlink(event);
}
GenericNote* GenericNoteSoundEventRel::GetGenericNote(SoundEvent* event) {
    return Parent(event);
}
