#pragma once

#include "support/PagePlaces.h"

#include <string>
#include <vector>

class Page;

// The engraving faults of a drawn page, as a musician reading the print
// finds them. Every symbol of the page is drawn alone, piece by piece (each
// head, the stem with its flags, each rest, accidental and dot, the clefs,
// keys and time signatures, the dynamics marks, each syllable of the
// lyrics, the bar lines), on a surface fine enough that a
// line space is some fourteen pixels, and the ink of the pieces is compared:
//
// - the ink of two chords or rests meets: heads, stems with their flags,
//   rests, accidentals and dots of different chords; the accidentals of one
//   chord with each other or with its heads, and the dots of chords that
//   share a stem (voices set on one stem); except the head two
//   voices share at a unison (and the stem of one voice at that head, and
//   their dots), the rest that voices resting alike at once share (two rests
//   and their dots drawn on each other, pixel for pixel), and heads that only
//   touch, as heads a third apart do;
// - the flags of a chord's stem touch one of its own heads (a stem too short
//   for its flags);
// - a head, stem, flag, rest, accidental or dot meets a clef, key or time
//   signature, a dynamics mark or a bar line, or stands outside its measure;
// - a flag touches what stands after it (a head, accidental, rest, dot,
//   sign, dynamics mark, bar line or another chord's flag), or a head, rest,
//   accidental or dot touches a bar line: right beside it, with no white
//   between them at the check's zoom;
// - a syllable of the lyrics meets another syllable or a dynamics mark, or
//   runs into the next word of its line (the same staff, the same height)
//   with less than a few blank columns between them ("ofmorn-");
// - a beam joins chords of different measures (it runs across a bar line);
// - chords and rests that start at the same moment of a measure stand at
//   different places on two staves of the system (grace notes and rests that
//   fill a measure alone left out);
// - the stem of a note beyond the middle line stops short of it (grace notes
//   and chords across two staves left out).
//
// A chord or rest that stands where the user placed it by hand
// (`placedByHand`, see SymbolPlaces) is the user's choice: it is left out of
// the moments in line and of the ink of other chords and rests it meets.
//
// Each fault is one line naming the pieces by kind, system, measure and staff
// ("head 1.2.3 (step 4)": the third staff of the second measure of the first
// system). Empty when the page is engraved as it should be.
std::vector<std::string> EngravingFaults(Page* page, const SymbolPlaces& placedByHand = {});
