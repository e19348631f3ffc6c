#pragma once

#include "model/notes/MarkUp.h"
#include "model/notes/SoundEvent.h"
#include "model/structure/relations/AggregationRel.h"

// The sound events hung on a time mark (relation 1001). A sound event also belongs to its note
// (GenericNoteSoundEventRel). A single aggregation of kind 3; every link write passes the undo barrier.
class MarkUpSoundEventRel
    : private SingleAggregationRel<MarkUp, Top2T<MarkUp, 1001, 3>, SoundEvent,
                                   RoleAt<SoundEvent, Bot2<3>, offsetof(SoundEvent, _markUp)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(MarkUp* markUp, SoundEvent* event);
    // The markUp is not used.
    static void Unlink(MarkUp*, SoundEvent* event);
    // The markUp of the event, null when it is unlinked.
    static MarkUp* GetMarkUp(SoundEvent* event);
};
