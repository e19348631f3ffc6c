#pragma once

#include <cstdint>
#include <limits>

class Claf;
class Document;
class GraphicPort;
class MeasureStaff;
class Note;
class Voice;
class WindowSheet;

// What follows a clef that changed, was inserted or was deleted: the
// line-start clefs of the following lines take the clef in force, the notes
// and rests up to the next clef move on the staff so that they keep their
// pitches, the ties that leave the last chord before a new clef are broken,
// and the key signatures drawn under the changed clefs take names made for
// them. Everything works on the measure staves of one document staff, in
// score order. Inside the caller's edit step; a null sheet means that no
// window shows the score, and the sheet is only touched for objects of the
// page it shows.
//
// Places. A clef change (MovingClaf) stands at its x, in thousandths of the
// measure's usable width, as notes and rests do. A line-start clef
// (StaticClaf) keeps its x in page units from the measure's left edge: it
// stands before every note, rest and clef change of its measure, and its
// place is kBeforeEverything.

constexpr int32_t kBeforeEverything = std::numeric_limits<int32_t>::min();
constexpr int32_t kPastTheEnd = std::numeric_limits<int32_t>::max();

// The place of the clef in its measure: kBeforeEverything for a line-start
// clef, the x of a clef change.
int32_t ClefPlace(Claf* clef);

// The staff steps by which a note written under the first clef kind moves to
// sound the same under the second (treble to bass: +12).
int16_t ClefChangeShift(uint8_t fromKind, uint8_t toKind);

// The clef in force just before the given clef: the clef of its own measure
// staff with the greatest place before it, else the last clef of the nearest
// earlier measure staff of its document staff that has one; null when there
// is none.
Claf* FindPreviousClef(Claf* clef);
// Where the reach of the clef ends: the first clef change after it on its
// document staff, or the first later line-start clef that already has the
// clef's kind (from there on the score has this clef anyway); line-start
// clefs of other kinds are passed over. Null when the reach runs to the end
// of the score. Fails with "mis && doc_staff" for a clef off the score.
Claf* FindNextClef(Claf* clef);
// Whether a clef change of the clef's measure staff lies after it.
bool HasMovingClefAfter(Claf* clef);

// The line-start clefs of the measures after the clef's, up to the first
// measure with a clef change (whose own line-start clef still follows), take
// the clef's glyph (one reference each, the old one given back), kind and the
// given y; the key signatures of those measures take names made for the new
// kind. Nothing when a clef change follows the clef in its own measure.
void PropagateClefToStaticClefs(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef,
                                int32_t y);
// The key signature of the clef's measure on its document staff takes the
// name made for the clef's kind (the old glyph given back); nothing without
// one or without a glyph.
void UpdateKeySignatureForClef(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef);

// Moves the notes and rests from the changed clef up to the next clef (to
// the end of the score without one) by the shift, then breaks the ties that
// leave the last chord before the changed clef in each voice. Fails with
// "first_mis && doc_staff" for a clef off the score.
void ShiftNotesForClefChange(GraphicPort* port, WindowSheet* sheet, Claf* changed, Claf* next, int16_t shift);
// The move alone, from the place in the first measure staff up to the next
// clef: what a deleted clef change leaves to the clef in force.
void ShiftNotesInReach(GraphicPort* port, WindowSheet* sheet, MeasureStaff* first, int32_t from, Claf* next,
                       int16_t shift);
// Moves the notes and rests of the measure staff whose place lies in
// (from, to] by the shift (a clef change stands after a stem at its very
// place, as the clef in force reads it): a note's staff step rises by the shift, a rest's
// offset by half a line space per step (and its beam point with it); the tie
// ends of every note are filed again in the sheet.
void ShiftStaffPositionsInRange(GraphicPort* port, WindowSheet* sheet, MeasureStaff* measureStaff,
                                int16_t shift, int32_t from, int32_t to);
// Breaks, in each voice of the measure staff, the ties that leave the chord
// of the last note at or before the place; when the voice has none there, those of
// the last note of the voice of that number in the previous measure, if the
// staff has one and it has such a voice.
void BreakTiesAtClef(WindowSheet* sheet, MeasureStaff* measureStaff, int32_t place);
// The last note of the voice whose chord lies at or before the place (a
// clef change at a chord's very place comes after it); null when none does.
Note* LastNoteAtOrBefore(Voice* voice, int32_t place);
// Deletes the ties whose first note is the note, as tie removal does (both
// marks, the tie and its handle), and empties the cache of drawn objects so
// that no freed mark is read from it.
void BreakTieFromNote(WindowSheet* sheet, Note* note);
