// In progress: the voice copy comes next.
#include "edit/extraction/ExtractionVoices.h"

void ExtractVoices(GraphicPort*, const MeasureStaffCrd&, MeasureStaffCrd&) {}
void ResortExtractedBeamMarkers(Beam*) {}
void RemoveHalfExtractedTies(GraphicPort*) {}
