#pragma once

#include "model/structure/coordinates/ChordSymbolCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"

// Coordinate of a chord, reached along the voice side (voice, voice symbol)
// and standing in its chord symbol on the measure side. A chord is the voice
// symbol of its level: building the coordinate and SetChords write it into
// both levels, and copies carry both. Note the order of the path constructor:
// the chord symbol comes before the document staff.
class ChordCrd : public VoiceSymbolCrd, public virtual ChordSymbolCrd {
public:
    ChordCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
             DocStaff* docStaff, Staff* staff, MeasureStaff* measureStaff, Voice* voice, Chords* chord);
    ChordCrd(const ChordCrd& other);
    ChordCrd operator=(const ChordCrd& other);

    operator Chords*() const { return chord; }
    Chords* SetChords(Chords* value);

    Chords* chord;

protected:
    void AssignLevels(const ChordCrd& other) {
        VoiceSymbolCrd::AssignLevels(other);
        ChordSymbolCrd::AssignLevels(other);
        chord = other.chord;
    }
};
