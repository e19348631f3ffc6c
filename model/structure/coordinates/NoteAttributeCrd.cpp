/*
 * Adds an attribute level below a note. The path constructor passes the whole note path to
 * GenericNoteCrd and initialises the virtual bases itself, as the most derived class must. Copying
 * delegates to it and then assigns the levels.
 */
#include "model/structure/coordinates/NoteAttributeCrd.h"

NoteAttributeCrd::NoteAttributeCrd(Document* document, Page* page, System* system, Measure* measure,
                                   ChordSymbol* chordSymbol, DocStaff* docStaff, Staff* staff, Chords* chord,
                                   MeasureStaff* measureStaff, Voice* voice, Stem* stem, GenericNote* note,
                                   NoteAttribute* noteAttribute)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      ChordSymbolCrd(document, page, system, measure, chordSymbol), DocStaffCrd(document, docStaff),
      GenericNoteCrd(document, page, system, measure, chordSymbol, docStaff, staff, chord, measureStaff,
                     voice, stem, note),
      noteAttribute(noteAttribute) {}

// The base is built by its path constructor and not by its copy constructor, so a note with
// neither chord nor stem is copied without the note check.
NoteAttributeCrd::NoteAttributeCrd(const NoteAttributeCrd& other)
    : NoteAttributeCrd(other.document, other.page, other.system, other.measure, other.chordSymbol,
                       other.docStaff, other.staff, other.chord, other.measureStaff, other.voice, other.stem,
                       other.note, other.noteAttribute) {
    AssignLevels(other);
}

NoteAttributeCrd NoteAttributeCrd::operator=(const NoteAttributeCrd& other) {
    // The return uses this class's own copy constructor, so assignment does not meet the note
    // check either.
    AssignLevels(other);
    return *this;
}
