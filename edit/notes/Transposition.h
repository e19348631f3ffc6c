#pragma once

#include <cstdint>
#include <vector>

class GraphicPort;
class Note;
class WindowSheet;

// "Transposition" of the Notes menu: the selected notes move up or down by
// octaves and an interval, either chromatically (every interval exact, each
// note spelled anew with the alteration the interval asks for) or
// diatonically (along the staff, the key signature and the accidentals in
// force deciding the alterations). Ties from a moved note to a note that
// stays are removed first; afterwards the signs of every staff step a note
// left or reached are decided afresh, so that sign and alteration always agree.
// Runs inside the caller's edit step; the notes are read from the edit range.

namespace Transposition {
// The direction code that means up ("haut"); any other value means down.
constexpr int16_t kUp = 15;
// The mode codes: "chromatiquement" and "diatoniquement".
constexpr int16_t kChromatic = 17;
constexpr int16_t kDiatonic = 18;
// The chromatic choices ("à l'unisson" .. "octave augmentée") and the
// diatonic ones ("à l'unisson" .. "octave").
constexpr int16_t kFirstChromaticChoice = 1;
constexpr int16_t kLastChromaticChoice = 26;
constexpr int16_t kFirstDiatonicChoice = 1;
constexpr int16_t kLastDiatonicChoice = 8;
} // namespace Transposition

// The semitones and staff steps of a chromatic choice; a choice outside 1 to
// 26 fails with "0".
void IntervalOfChoice(int16_t choice, int16_t& semitones, int16_t& steps);

// The command: with mode 17 the chromatic choice plus 12 semitones and 7
// steps per octave, with mode 18 (diatonic choice - 1) plus 7 steps per
// octave; negated for a direction other than up. A transposition by nothing,
// or an unknown mode, changes nothing.
void TransposeSelection(GraphicPort* port, WindowSheet* sheet, int16_t direction, int16_t mode,
                        int32_t octaves, int16_t chromaticChoice, int32_t diatonicChoice, int16_t voice);
void TransposeChromatically(GraphicPort* port, WindowSheet* sheet, int16_t semitones, int16_t steps,
                            int16_t voice);
void TransposeDiatonically(GraphicPort* port, WindowSheet* sheet, int16_t steps, int16_t voice);

// Moves one note by the steps and gives it the alteration that makes it sound
// exactly the semitones higher (lower when negative): the key's own when that
// is enough, else the one the difference to the natural degree asks for; a
// difference beyond a double sharp or flat moves the note on to the next
// degree. Its sign is taken off; the caller decides the signs afresh.
void TransposeNote(GraphicPort* port, Note* note, int16_t semitones, int16_t steps);
// Moves one note by the steps: a note that showed a sign of its own other
// than a natural keeps its alteration, and so does a note that lands after an
// earlier note of its measure on that step altered otherwise than the key (a
// natural included); any other takes the key's alteration at its new place.
void TransposeNoteDiatonically(GraphicPort* port, Note* note, int16_t steps, bool ownSign);
