#pragma once

#include "model/notes/GenericNote.h"
#include "model/notes/SoundEvent.h"
#include "model/structure/relations/AggregationRel.h"

// The sound events of a note (relation 1002). A sound event also hangs on a time mark (MarkUpSoundEventRel).
// A single aggregation of kind 3; every link write passes the undo barrier.
class GenericNoteSoundEventRel : private SingleAggregationRel<GenericNote, Top2T<GenericNote, 1002, 3>,
                                                              SoundEvent, Bot2T<SoundEvent, 1002, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(GenericNote* note, SoundEvent* event);
    // The note is not used.
    static void Unlink(GenericNote*, SoundEvent* event);
    // The note of the event, null when it is unlinked.
    static GenericNote* GetGenericNote(SoundEvent* event);
};
