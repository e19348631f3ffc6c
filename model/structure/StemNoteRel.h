#pragma once

#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/AggregationRel.h"

// The notes hung on a stem, in the stem's order. The ordered link comes with the ordered insertion of notes;
// here are the plain operations. A single aggregation of kind 3; every link write passes the undo barrier.
class StemNoteRel
    : private SingleAggregationRel<Stem, RoleAt<Stem, Top2<3>, offsetof(Stem, _notes)>, GenericNote,
                                   RoleAt<GenericNote, Bot2<3>, offsetof(GenericNote, _stem)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(Stem* stem, GenericNote* note);
    // `after` null: the note becomes the first.
    static void InsertAfter(Stem* stem, GenericNote* note, GenericNote* after);
    static void Unlink(GenericNote* note);
    // The stem of the note, null when it is unlinked.
    static Stem* GetStem(GenericNote* note);
};
