/*
 * Keeps a tie mark in two levels, as note attribute and as mark, beside a tie pointer that the
 * path constructor has no parameter for. That constructor stores both levels as given, so a caller
 * must pass the same mark twice or use SetMarkValue afterwards.
 */
#include "model/structure/coordinates/MarkValueCrd.h"

#include "model/structure/document/ScoreKinds.h"

MarkValueCrd::MarkValueCrd(Document* document, Page* page, System* system, Measure* measure,
                           ChordSymbol* chordSymbol, DocStaff* docStaff, Staff* staff, Chords* chord,
                           MeasureStaff* measureStaff, Voice* voice, Stem* stem, GenericNote* note,
                           NoteAttribute* noteAttribute, MarkValue* markValue)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      ChordSymbolCrd(document, page, system, measure, chordSymbol), DocStaffCrd(document, docStaff),
      NoteAttributeCrd(document, page, system, measure, chordSymbol, docStaff, staff, chord, measureStaff,
                       voice, stem, note, noteAttribute),
      TieValueCrd(nullptr), markValue(markValue) {}

MarkValueCrd::MarkValueCrd(const MarkValueCrd& other)
    : MarkValueCrd(other.document, other.page, other.system, other.measure, other.chordSymbol, other.docStaff,
                   other.staff, other.chord, other.measureStaff, other.voice, other.stem, other.note,
                   other.noteAttribute, other.markValue) {
    // Needed for the tie: the delegated constructor has set tieValue to null, and AssignLevels
    // takes it from other.
    AssignLevels(other);
}

MarkValueCrd MarkValueCrd::operator=(const MarkValueCrd& other) {
    AssignLevels(other);
    return *this;
}

MarkValue* MarkValueCrd::SetMarkValue(MarkValue* value) {
    // The attribute level is derived from the mark, so code that reads the coordinate as a plain
    // note attribute sees the new mark too.
    noteAttribute = AsNoteAttribute(value);
    return markValue = value;
}
