/*
 * Builds a tie between two notes for tests and counts the tie ends on a note. Both work through
 * the note's attribute relation, where LinkTie puts the marks that TieEndCount finds.
 */
#pragma once

#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"

// An automatic tie from `first` to `last`, each end a mark in its stem's
// measure.
inline TieValue* LinkTie(Note* first, Note* last) {
    // Both notes must already have a stem, since the measure is reached through it.
    auto* a = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
    auto* b = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
    GenericNoteAttributeRel::Link(first, a);
    GenericNoteAttributeRel::Link(last, b);
    auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
    // The first note's mark is linked before the last one's.
    TieValueMarkValueRel::Link(tie, a);
    TieValueMarkValueRel::Link(tie, b);
    return tie;
}

// The tie ends the note holds.
inline int TieEndCount(GenericNote* note) {
    int count = 0;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        count += dynamic_cast<MarkValue*>(attribute) != nullptr;
    return count;
}
