#pragma once

#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/StemCrd.h"

// Coordinate of a note, reached along two paths that meet in one coordinate:
// through its stem (measure, chord symbol, stem) and through its chord (voice,
// voice symbol, chord). Both share one chord symbol, one measure, one system
// and so on. Note the order of the path constructor: the chord comes between
// the staff and the measure staff, the stem second to last. Copying one whose
// note is set and whose chord and stem are both null is a consistency failure
// ("chord || stem").
class GenericNoteCrd : public StemCrd, public ChordCrd {
public:
    GenericNoteCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
                   DocStaff* docStaff, Staff* staff, Chords* chord, MeasureStaff* measureStaff, Voice* voice,
                   Stem* stem, GenericNote* note);
    GenericNoteCrd(const GenericNoteCrd& other);
    GenericNoteCrd operator=(const GenericNoteCrd& other);

    GenericNote* GetGenericNote() const { return note; }
    operator GenericNote*() const { return note; }
    GenericNote* SetGenericNote(GenericNote* value) { return note = value; }

    GenericNote* note;

protected:
    void AssignLevels(const GenericNoteCrd& other) {
        StemCrd::AssignLevels(other);
        ChordCrd::AssignLevels(other);
        note = other.note;
    }
};
