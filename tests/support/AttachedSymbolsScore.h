#pragma once

#include <QString>

// Writes a score that holds every kind of symbol a score attaches to its
// music and every value the score derives from it, for the checks of
// support/AttachedSymbols and support/DerivedState to read over edits: four
// systems on the first page (the first under the title) and two on the
// last, each of two 3/4 measures, a violin and a piano (the builder's
// staves, the piano's two some five line spaces apart):
//
// - the violin soloed in the mixer, with lyrics, a tie over its first bar
//   line, a slur, dynamics marks ("p dolce" in measure 2, "f" in measure 3),
//   a staff text, an octave line over two measures, a free graphic line, and
//   an overfull measure (four quarters in measure 4);
// - the piano's upper staff holding two voices in its first measures, with
//   a grace note, dynamics under both voices, a hairpin after them and an
//   arpeggio;
// - the piano's lower staff with lyrics (under the lower staff of a part
//   extracted from the piano), a pedal line under them and clef changes
//   inside measures 3 and 11, notes on either side;
// - the piano resting in measures 6 to 9, which a part of it shows as one
//   multi-measure rest;
// - tempo marks of 120 from measure 1, 60 from measure 2 and 90 from beat 3
//   of measure 3;
// - a page text on each page, "D.C. al Fine" on the last.
//
// Everything stands where the program's doors put it, as a user could have
// made the score: the stems of a voice alone on its staff turned by the
// notes' places, the syllables where the lyric tool puts them with their
// verses given room below their staves, the dynamics marks clear of their
// staves' ink; the lines stand where a user draws them clear of the rest.
// The notes carry their sound events and the velocities their marks give.
// The store must be set up (the program's start-up); true when the file was
// written.
bool WriteAttachedSymbolsScore(const QString& path);

// The document staves of the score, from 0, and the measure (from 1) where
// the piano rests.
namespace attached_score {
constexpr int kViolin = 0;
constexpr int kTreble = 1;
constexpr int kBass = 2;
constexpr int kFirstRestingMeasure = 6;
constexpr int kLastRestingMeasure = 9;
} // namespace attached_score
