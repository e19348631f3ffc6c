/*
 * Joins the stem path and the chord path of a note in one object. The path constructor fills the
 * shared bases once and hands the rest to the two branches, without testing the note. Copying
 * delegates to it, assigns the levels and then checks the note.
 */
#include "model/structure/coordinates/GenericNoteCrd.h"

#include "platform/AssertFailed.h"

GenericNoteCrd::GenericNoteCrd(Document* document, Page* page, System* system, Measure* measure,
                               ChordSymbol* chordSymbol, DocStaff* docStaff, Staff* staff, Chords* chord,
                               MeasureStaff* measureStaff, Voice* voice, Stem* stem, GenericNote* note)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      ChordSymbolCrd(document, page, system, measure, chordSymbol), DocStaffCrd(document, docStaff),
      StemCrd(document, page, system, measure, chordSymbol, stem),
      ChordCrd(document, page, system, measure, chordSymbol, docStaff, staff, measureStaff, voice, chord),
      note(note) {}

GenericNoteCrd::GenericNoteCrd(const GenericNoteCrd& other)
    : GenericNoteCrd(other.document, other.page, other.system, other.measure, other.chordSymbol,
                     other.docStaff, other.staff, other.chord, other.measureStaff, other.voice, other.stem,
                     other.note) {
    AssignLevels(other);
    // A note with a stem but no chord passes, and so does a null note with neither.
    Check(!note || chord || stem, "chord || stem", "GenericNoteCrd", 19);
}

GenericNoteCrd GenericNoteCrd::operator=(const GenericNoteCrd& other) {
    // The levels are written first; the note check runs afterwards, on the copy that the return
    // makes.
    AssignLevels(other);
    return *this;
}
