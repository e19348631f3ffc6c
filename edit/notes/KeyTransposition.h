#pragma once

#include <cstdint>

class DocStaff;
class GraphicPort;
class Measure;
class Note;
class WindowSheet;

// The notes of a range when its key changes. Without transposition they keep
// their pitches and only their accidental signs are derived again for the new
// key. With it, every note moves by the distance between the old and the new
// tonic, upwards or downwards, and keeps its place in the scale: a step of the
// old key becomes the same step of the new one, and an altered note stays
// altered in the same way. Runs inside the caller's edit step; the caller
// redraws the window afterwards.
//
// Alteration codes: 0 natural, 1 sharp, 2 flat, 3 double sharp, 4 double
// flat; the other kinds count as natural here.

namespace KeyTransposition {
constexpr int16_t kUp = 1;
constexpr uint8_t kMajor = 0;
constexpr uint8_t kMinor = 1;
} // namespace KeyTransposition

// The letter of the minor tonic of the key counted from A (A 0 .. G 6); a key
// outside -7 .. +7 counts as C major / A minor.
int32_t KeyTonicStep(int32_t key);
// The letter of the key's tonic in the mode (a major tonic lies two letters
// above the minor one).
int32_t KeyTonicLetter(int32_t key, uint8_t mode);
// The steps up and down from the old tonic letter to the new: up in 1 .. 7
// (equal letters give the octave), down in 0 .. 6.
void TonicDistances(int32_t oldTonic, int32_t newTonic, int32_t& up, int32_t& down);

// -1, 0 or +1: what the key gives to the letter of the note's staff step
// under the clef in force at the note.
int32_t KeyAlterationForKey(GraphicPort* port, Note* note, int32_t key);
// The same with the key in force at the note's measure.
int32_t KeyAlterationInForce(GraphicPort* port, Note* note);
// The alteration the new key gives to the note's current step less the one
// the key in force gives to the step it had at the old position.
int32_t TranspositionAlterationShift(GraphicPort* port, Note* note, int16_t oldPosition, int32_t newKey);
// After the note moved from the old position: the alteration code that keeps
// its relation to the scale. An alteration beyond a double sharp or flat is
// spelled on the next letter (or the one after) so that the pitch is kept.
void RespellTransposedNote(GraphicPort* port, WindowSheet* sheet, Note* note, int16_t oldPosition,
                           int32_t newKey);
// Transposes the notes of the staff in the measures from .. to (score order,
// both included) from the key in force at each measure to the new key; called
// before the new key signature exists. Direction kUp moves them up, any other
// value down.
void TransposeNotesForKey(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure, Measure* toMeasure,
                          DocStaff* docStaff, int32_t newKey, int16_t direction, uint8_t newMode);
// Takes the signs off every note of the staff in the measures from .. to and
// decides them again from the notes' alteration codes and the keys in force.
void RederiveAccidentals(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure, Measure* toMeasure,
                         DocStaff* docStaff);
// The alteration code of the nearest earlier note of the voice on the same
// staff and step that shows a sign; 0 when there is none.
uint8_t EarlierAccidentalAlteration(Note* note);
