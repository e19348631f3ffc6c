#pragma once

#include "model/structure/coordinates/GenericNoteCrd.h"

// Coordinate of an attribute of a note (accidental, dot, ornament, tie mark).
// Copying one runs the checks of its path, not the note check of a note
// coordinate's copy.
class NoteAttributeCrd : public GenericNoteCrd {
public:
    NoteAttributeCrd(Document* document, Page* page, System* system, Measure* measure,
                     ChordSymbol* chordSymbol, DocStaff* docStaff, Staff* staff, Chords* chord,
                     MeasureStaff* measureStaff, Voice* voice, Stem* stem, GenericNote* note,
                     NoteAttribute* noteAttribute);
    NoteAttributeCrd(const NoteAttributeCrd& other);
    NoteAttributeCrd operator=(const NoteAttributeCrd& other);

    NoteAttribute* GetNoteAttribute() const { return noteAttribute; }
    operator NoteAttribute*() const { return noteAttribute; }
    NoteAttribute* SetNoteAttribute(NoteAttribute* value) { return noteAttribute = value; }

    NoteAttribute* noteAttribute;

protected:
    void AssignLevels(const NoteAttributeCrd& other) {
        GenericNoteCrd::AssignLevels(other);
        noteAttribute = other.noteAttribute;
    }
};
