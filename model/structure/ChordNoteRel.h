#pragma once

#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/structure/AggregationRel.h"

// The notes of a chord (relation 40). A single aggregation of kind 3; every
// link write passes the undo barrier. The ordered link (by staff, then staff
// step) comes with the ordered insertion of notes; here are the plain
// operations. Every note of a score has its chord: asking the chord of an
// unlinked note fails with "ch".
class ChordNoteRel
    : private SingleAggregationRel<Chords, Top2T<Chords, 40, 3>, GenericNote,
                                   RoleAt<GenericNote, Bot2<3>, offsetof(GenericNote, _chord)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(Chords* chord, GenericNote* note);
    // `after` null: the note becomes the first.
    static void InsertAfter(Chords* chord, GenericNote* note, GenericNote* after);
    static void Unlink(GenericNote* note);
    static Chords* GetChord(GenericNote* note);
};
