#pragma once

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"

class GraphicPort;
class MeasureStaff;
class Slur;
class WindowSheet;

// The passes of a part extraction that copy what hangs on measure staves and
// measures: clefs, key and time signatures, dynamics and the other staff
// symbols, the anchors of ottava lines, hairpins, slurs, pedal and trill lines
// with the spanners themselves (each copied once, at its first extracted
// anchor), the texts of measure staves, and the measure symbols (repeat
// endings, coda signs, tempo marks). They run inside an ExtractionSession.

void ExtractStaffMeasureSymbols(GraphicPort* port, const MeasureStaffCrd& source,
                                const MeasureStaffCrd& extracted);
void ExtractMeasureStaffTexts(GraphicPort* port, const MeasureCrd& source, const MeasureCrd& extracted);
void ExtractMeasureSymbols(GraphicPort* port, const MeasureCrd& source, const MeasureCrd& extracted);
// After the whole range: the extracted slurs get their four control anchors
// again; a slur that cannot have them all is deleted (drawn on no window).
void RemapExtractedSlurAnchors(GraphicPort* port);
// The index from 0 of the first mark of the slur whose measure staff is the
// given one; -1 when none.
int SlurAnchorMarkIndex(Slur* slur, MeasureStaff* measureStaff);
// The measure staff of the slur's mark at that index; null when the slur has
// fewer marks.
MeasureStaff* SlurMarkMeasureStaff(Slur* slur, int index);
