#pragma once

#include <cstdint>

class Document;
class GenericNote;
class GraphicPort;
class MeasureStaff;
class Note;
class WindowSheet;

// Which notes show an accidental sign. A note's accidental code is the
// alteration in force on it; a sign shows where that alteration differs from
// what is in force at its staff step just before it: the key signature's
// alteration at the start of the measure, then the alteration of the last
// note on that step. The quarter-tone and triple kinds and the raised and
// lowered naturals (codes 5 and up) always show theirs. Inside an edit step;
// a null sheet means that no window shows the score.

// Takes every accidental sign off the note: erased, its glyph given back,
// unlinked and destroyed.
void RemoveNoteAccidentals(WindowSheet* sheet, Document* document, GenericNote* note);
// Decides afresh, in score order, which notes of the measure staff on the
// staff step show a sign, adding the missing signs (drawn) and removing the
// ones no longer wanted.
void PropagateAccidental(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff, int16_t step);
// The measure staff that holds the note's chord; null for a note out of the score.
MeasureStaff* MeasureStaffOfNote(GenericNote* note);
