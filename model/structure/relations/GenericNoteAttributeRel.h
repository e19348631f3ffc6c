#pragma once

#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttribute.h"
#include "model/structure/relations/AggregationRel.h"

// The attributes of a note (relation 35): accidentals, articulations, ornaments, tie marks. A single
// aggregation of kind 3; every link write passes the undo barrier.
class GenericNoteAttributeRel
    : private SingleAggregationRel<GenericNote,
                                   RoleAt<GenericNote, Top2<3>, offsetof(GenericNote, _attributes)>,
                                   NoteAttribute, Bot2T<NoteAttribute, 35, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(GenericNote* note, NoteAttribute* attribute);
    static void Unlink(NoteAttribute* attribute);
    // The note of the attribute, null when it is unlinked.
    static GenericNote* GetGenericNote(NoteAttribute* attribute);
};
