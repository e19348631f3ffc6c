#pragma once

#include <cstdint>

class GraphicPort;
class Measure;

// The room at the start of a measure that the clef, key signature and time
// signature take, with the gaps of the page preferences around them (as
// PagePref::Apply publishes them in gPageLayout): notes of the measure start
// after it. Each glyph counts with the right edge of its bounds at the given
// size (the staff's line space, or 100) and percentage 100.

// The widest block over the measure's staves: the time-signature-to-first-note
// gap (its stored number taken as page units here; the voice layout reads the
// same number as thousandths of the usable width for the grace notes that open
// a measure), plus the start clef with the barline-to-clef gap, the key signature
// with the clef-to-key gap and, when time signatures stand on every staff,
// the time signature with the key-to-time gap. Fails with "mc" without a
// measure.
int32_t MeasureHeaderWidth(GraphicPort* port, Measure* measure, int32_t size);
// Where a time signature of the measure starts: the widest key-to-time gap
// plus clef and key signature with their gaps; 0 without measure staves.
int32_t TimeSignatureOffset(GraphicPort* port, Measure* measure, int32_t size);

// Makes the two the header widths that the model's drawing contexts read
// (MeasureHeaderWidths); run at start-up.
void InstallMeasureHeaderWidth();
