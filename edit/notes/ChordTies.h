#pragma once

#include <cstdint>

class Stem;
class WindowSheet;

// The ties between two chords spread so that the upper ones curve upwards and
// the lower ones downwards, after ties, accidentals, clefs or notes changed.

// The tie ends on the notes of the first stem whose tie ends on a note of the second.
int16_t CountChordTieValues(Stem* first, Stem* second);
// With two or more ties between the chords: numbering the tied notes of the
// first stem from the top, the ties of the first n / 2 curve upwards (their
// curvature made 0 or less) and the others downwards (made 0 or more); the
// size of every curvature is kept. Each tie end leaves the sheet and is filed
// again on the drawing context's page; nothing is filed without a sheet.
void ArrangeChordTies(WindowSheet* sheet, Stem* first, Stem* second);
