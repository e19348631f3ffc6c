#pragma once

#include "port/Point.h"

#include <cstdint>
#include <vector>

class Beam;
class GraphicPort;
class Hairpin;
class MeasureCrd;
class MeasureStaffCrd;
class Ottava;
class Pedale;
class Slur;
class SystemCrd;
class Trillo;
class WindowSheet;

// The hit tests of the symbols drawn across measures and systems: the window
// sheet names the anchor that the pointer touched, these decide which piece of
// the symbol lies under the page point. The mark finders walk the anchors of
// the coordinate's page in page order (system, measure, measure staff, symbol)
// and report the first anchor of the given spanner whose vertical band holds
// the point's height below its staff's top line; the point's x plays no part.
// On a hit the coordinate's system, measure and measure staff become those of
// the anchor found; on a miss the coordinate is left unchanged. None of them
// changes the score.

// Band: the hairpin's offset ± half its opening at the anchor.
Hairpin* FindHairpinMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Hairpin* hairpin, int32_t x, int32_t y);
// Band: from the height of the line's glyph above its offset down to the offset.
Ottava* FindOttavaMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Ottava* ottava, int32_t x, int32_t y);
// Band: two line spaces above the offset down to the offset.
Pedale* FindPedaleMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Pedale* pedale, int32_t x, int32_t y);
// Band: as for the octave line, with the trill line's glyph.
Trillo* FindTrilloMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Trillo* trillo, int32_t x, int32_t y);

// The beam when the page point lies strictly between the x of its ends and
// strictly within the beam thickness of its line; the coordinate's system and
// measure follow the walk of the page's stems (after a hit: those of the
// marker found). A beam whose ends share one x is never hit.
Beam* FindBeamAt(GraphicPort* port, MeasureCrd& crd, Beam* beam, int32_t x, int32_t y);

// The slur when the page point lies within ±100 thousandths of the usable
// width of its first anchor's measure and ±400 thousandths of a line space of
// its first control point (bounds included). A measure without usable width
// (its header fills it) is never hit.
Slur* HitSlurStart(GraphicPort* port, const SystemCrd& crd, Slur* slur, int32_t x, int32_t y);

// The slur when the page point lies within half a line space of its curve as
// drawn on the coordinate's system (its two ends included), else none. The
// curve's points are those of its drawing: each control point in the frame
// of its own measure and staff, on the running axis of the systems.
Slur* HitSlurCurve(GraphicPort* port, const SystemCrd& crd, Slur* slur, int32_t x, int32_t y);

// The slur among those whose marks the sheet files in its cell at the page
// point (whatever else lies on top there) that HitSlurCurve or HitSlurStart
// finds under the point; null when none.
Slur* FindSlurAt(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y);

// How many pieces the sampled curve of a slur has.
constexpr int kSlurCurveSamples = 64;
// The curve of the slur as drawn on the coordinate's system, sampled at
// kSlurCurveSamples + 1 page points from its start to its end, and the line
// space of its first anchor's staff; false when an anchor has no measure or
// staff.
bool SlurCurvePoints(GraphicPort* port, const SystemCrd& crd, Slur* slur, std::vector<Point>& points,
                     int32_t& lineSpace);
