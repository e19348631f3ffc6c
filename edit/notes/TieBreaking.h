#pragma once

#include <vector>

class Note;
class WindowSheet;

// The commands that change the pitch of the selected notes first remove
// every tie that joins a selected note to a note outside the selection: after
// the change the two notes would no longer sound the same pitch. A tie whose
// two notes are both selected stays. Inside the caller's edit step; a null
// sheet means that no window shows the score.

// Removes, for each selected note in order, its ties to unselected notes.
void BreakTiesToUnselectedNotes(WindowSheet* sheet, const std::vector<Note*>& selection);
// Removes the ties between the note and the other note, with both marks and
// the tie's handle; the remaining ties of the two chords are spread again, and
// the two notes get their own events again, the tie's first note its note-off
// and its last note its note-on, whichever of them is the given note.
void RemoveTieBetweenNotes(WindowSheet* sheet, Note* note, Note* other);

class DocStaff;
class GraphicPort;
class Measure;

// Removes every tie that ends on a note of the first chord of each voice of
// the measure (thisMeasure true) or of the measure after it, on the staff
// (every staff when null), as RemoveTieBetweenNotes does. A staff without a
// measure staff or a voice without a chord there has nothing to break.
void BreakIncomingTies(GraphicPort* port, WindowSheet* sheet, Measure* measure, bool thisMeasure,
                       DocStaff* docStaff);
