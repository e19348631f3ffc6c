/*
 * Hangs sound events on a time mark through the aggregation base, leaving the event's link to its
 * note alone.
 */
#include "model/structure/relations/MarkUpSoundEventRel.h"

void MarkUpSoundEventRel::Link(MarkUp* markUp, SoundEvent* event) {
    AggregationRel::Link(markUp, event);
}
void MarkUpSoundEventRel::Unlink(MarkUp*, SoundEvent* event) {
    AggregationRel::Unlink(event);
}
MarkUp* MarkUpSoundEventRel::GetMarkUp(SoundEvent* event) {
    return Parent(event);
}
