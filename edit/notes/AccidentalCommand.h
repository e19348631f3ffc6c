#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class Note;
class WindowSheet;

// The sharp, flat, natural and enharmonic commands of the Notes menu: every
// selected note gets the alteration of the command, or is respelled with the
// neighbouring letter name at the same pitch; which notes then show a sign is
// decided afresh from the alterations of the measure, and the notes' events
// take their new pitch. Ties to unselected notes go first, as the two notes
// would no longer sound alike. Inside the caller's edit step.
enum class AccidentalCommandKind : int16_t { kSharp = 1, kFlat = 2, kNatural = 3, kEnharmonic = 4 };

// The command on the notes of the selection area, staff by staff, of the
// voice (every voice when the tool bar shows them all); it empties the
// drawn-object cache afterwards.
void AccidentalCommand(GraphicPort* port, WindowSheet* sheet, Document* document, AccidentalCommandKind kind,
                       int16_t voice);
// The command on a list of selected notes of one staff, in order.
void ApplyAccidental(GraphicPort* port, WindowSheet* sheet, Document* document, AccidentalCommandKind kind,
                     const std::vector<Note*>& notes);
// Moves the note to the neighbouring letter and gives it the alteration that
// keeps its pitch; a note of code 5 or more is left as it is.
void EnharmonicSpelling(GraphicPort* port, Note* note);
// The staff step of the neighbouring letter that respells the note.
int16_t StepForEnharmonic(GraphicPort* port, Note* note);
