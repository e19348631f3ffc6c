/*
 * Hangs sound events on a mark-up and finds the mark-up again from an event.
 */
#include "model/structure/MarkUpSoundEventRel.h"

void MarkUpSoundEventRel::Link(MarkUp* markUp, SoundEvent* event) {
    SingleAggregationRel::Link(markUp, event);
}
// The mark-up argument is ignored; the event's own links name the list it leaves.
void MarkUpSoundEventRel::Unlink(MarkUp*, SoundEvent* event) {
    SingleAggregationRel::Unlink(event);
}
MarkUp* MarkUpSoundEventRel::GetMarkUp(SoundEvent* event) {
    return Parent(event);
}
