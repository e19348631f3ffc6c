#pragma once

#include "model/structure/coordinates/NoteAttributeCrd.h"
#include "model/structure/coordinates/TieValueCrd.h"

// Coordinate of a tie mark: the path of the note it is attached to, the mark
// as note attribute and as tie mark, and beside the path the tie it belongs
// to. Building the coordinate stores the attribute and the mark each in its
// own level and leaves the tie empty until SetTieValue; SetMarkValue writes
// the mark into both levels. Copies and assignments keep the tie.
class MarkValueCrd : public NoteAttributeCrd, public TieValueCrd {
public:
    MarkValueCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
                 DocStaff* docStaff, Staff* staff, Chords* chord, MeasureStaff* measureStaff, Voice* voice,
                 Stem* stem, GenericNote* note, NoteAttribute* noteAttribute, MarkValue* markValue);
    MarkValueCrd(const MarkValueCrd& other);
    MarkValueCrd operator=(const MarkValueCrd& other);

    operator MarkValue*() const { return markValue; }
    MarkValue* SetMarkValue(MarkValue* value);

    MarkValue* markValue;

protected:
    void AssignLevels(const MarkValueCrd& other) {
        NoteAttributeCrd::AssignLevels(other);
        tieValue = other.tieValue;
        markValue = other.markValue;
    }
};
