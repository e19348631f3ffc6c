// In progress: the font and preference copy comes next.
#include "edit/extraction/ExtractionPreferences.h"

void ExtractFonts(GraphicPort*) {}
void ExtractPreferences(GraphicPort*) {}
void ApplyDocumentPreferences(Document*) {}
