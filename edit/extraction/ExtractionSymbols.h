#pragma once

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"

class GraphicPort;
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
// After the whole range: each extracted slur gets the part's measure staves
// of its source's four points, and is deleted (drawn on no window) when one
// of them is left out of the part; then every extracted spanning symbol is
// laid by the rule of its anchors.
void AnchorExtractedSpanners(GraphicPort* port);
