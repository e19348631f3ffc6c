/*
 * Builds, copies and assigns a chord coordinate whose voice-symbol level is derived from the
 * chord, so that the two always have to be written together.
 */
#include "model/structure/coordinates/ChordCrd.h"

#include "model/structure/document/ScoreKinds.h"

// The document, system, staff, measure and chord-symbol levels are virtual bases, so this class
// must initialise them itself when it is the complete object.
ChordCrd::ChordCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
                   DocStaff* docStaff, Staff* staff, MeasureStaff* measureStaff, Voice* voice, Chords* chord)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      ChordSymbolCrd(document, page, system, measure, chordSymbol),
      VoiceSymbolCrd(document, page, system, measure, docStaff, staff, measureStaff, voice,
                     AsVoiceSymbol(chord)),
      chord(chord) {}

ChordCrd::ChordCrd(const ChordCrd& other)
    : ChordCrd(other.document, other.page, other.system, other.measure, other.chordSymbol, other.docStaff,
               other.staff, other.measureStaff, other.voice, other.chord) {
    AssignLevels(other);
}

// Returning by value runs the copy constructor on the newly assigned state.
ChordCrd ChordCrd::operator=(const ChordCrd& other) {
    AssignLevels(other);
    return *this;
}

// Changes only the chord and its voice symbol; the chord symbol and the rest of the path stay as
// they were.
Chords* ChordCrd::SetChords(Chords* value) {
    voiceSymbol = AsVoiceSymbol(value);
    return chord = value;
}
