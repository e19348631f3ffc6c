/*
 * Defines the program-wide measure drawing settings and the first measure number, which starts at
 * 1.
 */
#include "model/structure/MeasureDrawingSettings.h"

MeasureDrawingSettings gMeasureDrawing;
int16_t gFirstMeasureNumber = 1;
