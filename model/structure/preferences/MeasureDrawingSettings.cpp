/*
 * Holds one program-wide set of values, so applying another document's record replaces them.
 */
#include "model/structure/preferences/MeasureDrawingSettings.h"

MeasureDrawingSettings gMeasureDrawing;
int16_t gFirstMeasureNumber = 1;
