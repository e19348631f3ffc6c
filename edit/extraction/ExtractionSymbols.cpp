// In progress: the symbol copy comes next.
#include "edit/extraction/ExtractionSymbols.h"

void ExtractStaffMeasureSymbols(GraphicPort*, const MeasureStaffCrd&, const MeasureStaffCrd&) {}
void ExtractMeasureStaffTexts(GraphicPort*, const MeasureCrd&, const MeasureCrd&) {}
void ExtractMeasureSymbols(GraphicPort*, const MeasureCrd&, const MeasureCrd&) {}
void RemapExtractedSlurAnchors(GraphicPort*) {}
