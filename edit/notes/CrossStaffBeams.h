#pragma once

#include "display/Selection.h"

#include <cstdint>

class Chords;
class Document;
class GraphicPort;
class Stem;
class WindowSheet;

// Cross-staff beams: chords of one voice number in neighbouring staves that
// start together and last as long are merged onto one stem reaching over the
// staves (a cross-staff chord), and the merged chords of each voice are beamed
// with CrossBeams; or, when the selection holds beams or cross-staff chords
// already, every beam of it is removed and its chords split back into one
// chord and stem per staff. Inside the caller's edit step.
//
// Times and lengths are compared in hundred-thousandths of a whole note,
// tuplets and dots included; a grace chord counts every symbol before it, any
// other chord leaves grace chords out.

// The command "Chaises": the beaming context from the document, the marked
// chords and rests of the voice in the marked measures, every staff (every
// voice when the tool bar shows them all); nothing for a selection of rests
// only; otherwise unbeam and split, or merge and beam. The drawn-object
// cache is emptied at the end.
void CrossStaffBeams(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice);

// Removes the beams of the selection's chords and rests (cross-staff ones
// included) and rebuilds the cross-staff chords shorter than an eighth; true
// when anything was beamed or split.
bool UnbeamCrossStaff(GraphicPort* port, WindowSheet* sheet, Document* document, Selection& selection);
// For every marked measure, every pair of neighbouring measure staves from the
// top: each selected chord (half note or shorter, not the double whole) of the
// voice in the upper staff merged with the matching selected chord of that
// voice number in the staff below, or further down.
void MergeCrossStaffChords(GraphicPort* port, WindowSheet* sheet, int16_t voice, Selection& measures,
                           Selection& selection);
// Merges the lower chord onto the upper chord's stem: false, and nothing
// changed, unless both are grace chords or neither is, they start together,
// last as long and lie under tuplets of the same ratios. The merged stem
// takes the further left of the two places, the lower chord joins the upper
// chord symbol, the lower stem and an emptied chord symbol are destroyed
// (flags and beams given back first), a flagged value gets a new flag, a
// longer one a stem direction from its outer notes, the tuplets are joined
// and the heads put on their sides. Chords without notes or stems fail with
// "ch1 && ch2", "n", "st1", "st2".
bool MergeChordPair(GraphicPort* port, WindowSheet* sheet, Chords* upper, Chords* lower);
// The merged chords of each voice number from 1 to 8 beamed with CrossBeams;
// grace chords are left out of the main notes' beams.
void CrossBeamByVoice(GraphicPort* port, WindowSheet* sheet, Selection& selection);
// Every cross-staff stem of the selected chords rebuilt into one chord and
// stem per staff; a chord without notes fails with "note".
void SplitCrossStaffChords(GraphicPort* port, WindowSheet* sheet, Document* document, Selection& selection);
// Splits a stem into one chord symbol and stem per staff: its beam dissolved
// (every other stem of it given its flag back), its flags taken off with
// their glyphs given back, its chords' tuplets split by voice, the new stems
// flagged by value and turned by their notes, and the old stem destroyed; the
// old chord symbol goes only when nothing else stands in it. A stem in no
// measure fails with "(Stem*)stemCrd".
void RebuildCrossStaffBeam(GraphicPort* port, WindowSheet* sheet, Stem* stem);

// A cross-staff beam over the stem that reaches over staves no more (the
// notes of its other staff erased) is made a plain beam over the same chords
// and rests, as "Grouper la sélection" beams them, so that the beam commands
// ("Grouper sur le temps", "Grouper la sélection") take it as any beam.
// Nothing for a plain beam, or one of whose stems still reaches over staves.
// True when the beam was made again.
bool PlainBeamOverOneStaff(GraphicPort* port, WindowSheet* sheet, Stem* stem);

// The lower chord's one-voice tuplets joined to the upper chord's tuplets of
// the same ratio (their marks moved over, the emptied tuplet destroyed).
void MergeTuplets(WindowSheet* sheet, Chords* upper, Chords* lower);
// Every tuplet of the chord that spans voices becomes one tuplet per voice.
void SplitTuplets(WindowSheet* sheet, Chords* chord);

// The direction of a stem from its outer notes: d = (f - 5) - (5 - l), or
// f - 5 for one note, with f the first (highest) and l the last note's step;
// d > 0 points down; where a voice of its notes shares its staff with
// another voice (SharedStaffVoiceOf), the stem points the way that voice's
// stems point instead. Whole and double whole values get the codes 2 and 3;
// others keep whether the code was 0/1 or 2/3.
void ChooseCrossChordStemDirection(GraphicPort* port, Stem* stem);
// The stem's flags taken off (their glyphs given back) and the flag of its
// value and direction hung on it.
void ResetStemFlag(GraphicPort* port, Document* document, Stem* stem);
