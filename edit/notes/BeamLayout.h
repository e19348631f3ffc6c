#pragma once

#include "port/Point.h"

#include <cstdint>

class Beam;
class GraphicPort;
class System;

// The layout that ends every change of a beam: the markers' note values, beam
// values and partial-beam sides, the side of the beam (above or below the
// notes), the straight beam line through the notes, and every stem end (and
// rest under the beam) moved onto that line.
//
// Positions: x in thousandths of the measure's usable width (a stem's line, a
// rest's stored x), y in system coordinates, the unit of Staff::GetBottom.

// Full layout of a beam just built over a selection.
void LayOutInsertedBeam(GraphicPort* port, Beam* beam, System* system);
// Layout that keeps the beam values chosen when joining by the beat: a
// one-marker beam gets FinishSingleMarkerBeam, a longer one its line, its
// stems fitted and its sides from the beam values. A beam without markers
// fails with "counter>=1".
void FinishBeam(GraphicPort* port, Beam* beam);
// A partial beam on one stem: side 'R', its note value, the beam on the stem's
// side. A rest fails with "stem".
void FinishSingleMarkerBeam(Beam* beam);
// Every marker's secondary level cleared and note value taken from its holder,
// then the sides by value.
void PrepareBeamMarkers(Beam* beam);
// Beam values and partial-beam sides from the note values: the first marker
// points right, the last left, a middle one left only when it has more beams
// than both neighbours and its left one at least as many as its right one. A
// lone marker fails with "0" except on a cross-staff beam.
void SetMarkerSidesByValue(Beam* beam);
// The same sides where the beam values (which stay as they are) cut the beams
// between markers: a marker whose beams cannot reach the next one because a
// sub-group ends there points its partial beam back to the previous one.
void SetMarkerSidesByBeamValue(Beam* beam);

struct BeamLine {
    Point start;
    Point end;
};
// Sets the beam's side ('U' or 'D') and answers the line's ends at the first
// and last marker. The reference note is the highest note on the highest
// staff for a beam above and the lowest on the lowest staff for a beam below,
// so that a beam over two staves keeps to one staff's positions.
BeamLine ComputeBeamLine(GraphicPort* port, Beam* beam);
// Lays the beam out on the given side of its notes, whatever its voice or the
// notes' places would choose, and ends its stems (turning them where they
// pass their notes) and rests on its line.
void FitBeamOnSide(GraphicPort* port, Beam* beam, bool above);
// Moves every stem end and rest of the beam onto the line.
void FitBeamSymbolsToLine(GraphicPort* port, Beam* beam, System* system, const BeamLine& line);

// Whether the voice of the beam's first stem forces the stem direction
// (ForcedStemsUp: it does unless the single-voice switch is on and the voice
// is alone in its measure staff), and whether it forces it up; a beam over
// the staves whose notes include a voice sharing its staff with another
// follows that voice (SharedStaffVoiceOf). A beam without stems fails with "0".
bool BeamDirectionFromVoice(Beam* beam);
bool VoiceStemsUp(Beam* beam);

// The slope of a slanted beam, page units per thousandth of the usable width.
constexpr double kBeamSlope = 0.17;
