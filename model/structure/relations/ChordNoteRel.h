#pragma once

#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/structure/relations/AggregationRel.h"

class Document;
class Measure;
class Staff;

// The notes of a chord (relation 40). A single aggregation of kind 3; every
// link write passes the undo barrier. Link keeps them ordered as on the stem:
// the upper staff first, then from the highest staff step down; staff and step are read through
// SymbolKeys. Every note of a score has its chord: asking the chord of an
// unlinked note fails with "ch".
class ChordNoteRel
    : private SingleAggregationRel<Chords, Top2T<Chords, 40, 3>, GenericNote,
                                   RoleAt<GenericNote, Bot2<3>, offsetof(GenericNote, _chord)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(Chords* chord, GenericNote* note);
    // Inserts the unlinked note, drawn on `staff`, in the order of the stem's notes: before the first note
    // on a staff further down or on the same staff with a lower step; appends it when none is. So the upper
    // staff's notes come first, and within one staff a new note goes after the notes of equal step.
    // Document and measure are only checked for null; all five are required ("d && m && st && c && n").
    static void Link(Document* document, Measure* measure, Staff* staff, Chords* chord, GenericNote* note);
    // `after` null: the note becomes the first.
    static void InsertAfter(Chords* chord, GenericNote* note, GenericNote* after);
    static void Unlink(GenericNote* note);
    static Chords* GetChord(GenericNote* note);
};
