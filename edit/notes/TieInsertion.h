#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class MarkValue;
class Note;
class TieValue;
class WindowSheet;

// Ties between notes: the "Liaisons" command, which ties the selected pairs
// of equal notes in consecutive chords of one voice and unties the selected
// pairs that are tied, and the tie-building operations that note entry uses.
// A tie is a TieValue hanging on two tie marks (MarkValue), one on each note.
// Everything runs inside the caller's edit step.

namespace TieInsertion {
// The thickness of a new tie, thousandths of the line space.
constexpr int32_t kThickness = 10;
// What the command found and did: the notes it was given, over every staff,
// and the ties it made and took away.
struct Outcome {
    int32_t chosenNotes = 0;
    int32_t toggled = 0;
};
} // namespace TieInsertion

// The command over the marked area of the edit range (set by the caller),
// staff by staff, for the voice (every voice when the tool bar shows them
// all). Each selected note is tied to the first later selected note on
// another stem with its step and alteration code that stands in the next
// chord of its voice; a selected pair already tied is untied instead. Fails
// with "vp" without voice preferences. Notes that cannot be tied are
// skipped; the outcome lets the caller say why nothing changed.
TieInsertion::Outcome ToggleTies(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice);
// True when the chord of the second note is the next chord or rest of the
// first note's voice, in its measure or at the start of the next measure's
// voice of that number (false when that voice does not exist).
bool FollowsInVoice(Note* first, Note* second);
// Equal staff step and equal alteration code.
bool SamePitchAndAccidental(GraphicPort* port, Note* first, Note* second);
// True when a tie mark of the first note and one of the second belong to the
// same tie; the marks are given back ("n1 && n2 && n1 != n2"; "tie1", "tie2"
// for a mark without a tie).
bool FindTieBetween(Note* first, Note* second, MarkValue*& firstMark, MarkValue*& secondMark);
// Unlinks both marks from the tie and from their notes, deletes the tie (its
// shown handle goes with it), then both marks. The marks are out of the
// sheet already.
void DeleteTie(MarkValue* firstMark, MarkValue* secondMark);
// A mark on each note, with the note's measure, and the tie between them
// with all points 0, the thickness 10 and the direction (TieValue::kAutomatic,
// kAbove, kBelow).
TieValue* CreateTie(Note* first, Note* second, MarkValue*& firstMark, MarkValue*& secondMark,
                    uint8_t direction);
// Start (0, c), middle (0, curvature), end (0, c), with c the height of the
// first note below its staff's top line in thousandths of the line space.
// An automatic tie that joins two chords already joined by another is spread
// with them (ArrangeChordTies, outside any sheet), so that every writer of
// ties (the tool, the import, recording) leaves the upper ties of a chord
// curving up and the lower ones down.
void SetTieShape(MarkValue* firstMark, MarkValue* secondMark, int32_t curvature);
