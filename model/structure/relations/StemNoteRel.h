#pragma once

#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/relations/AggregationRel.h"

class Document;
class Measure;
class Staff;

// The notes hung on a stem, in the stem's order: Link keeps them from the upper staff to the lower one and,
// within a staff, from the highest step down; staff, step and stem direction are read through SymbolKeys. A
// single aggregation of kind 3; every link write passes the undo barrier.
class StemNoteRel
    : private SingleAggregationRel<Stem, RoleAt<Stem, Top2<3>, offsetof(Stem, _notes)>, GenericNote,
                                   RoleAt<GenericNote, Bot2<3>, offsetof(GenericNote, _stem)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::FirstChild;
    using AggregationRel::LastChild;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(Stem* stem, GenericNote* note);
    // Sets the note's stem-up flag from the stem's direction (1 for codes 1 and 3, else 0), then inserts the
    // unlinked note, drawn on `staff`, before the first note on a lower staff or on the same staff with a
    // lower step; appends it when none is. Document and measure are only checked for null; all five are
    // required ("d && m && st && s && n"). Returns true.
    static bool Link(Document* document, Measure* measure, Staff* staff, Stem* stem, GenericNote* note);
    // `after` null: the note becomes the first.
    static void InsertAfter(Stem* stem, GenericNote* note, GenericNote* after);
    static void Unlink(GenericNote* note);
    // The stem of the note, null when it is unlinked.
    static Stem* GetStem(GenericNote* note);
};
