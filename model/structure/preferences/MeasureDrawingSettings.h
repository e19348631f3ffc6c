#pragma once

#include <cstdint>

class ZunaFont;

// The class-wide settings of the measure drawing: how measures are numbered
// and framed and how wide their barlines are. MeasurePreferences::Apply sets
// them from the document's record before every redraw; the measure drawing
// reads them. The start values hold until the first record is applied.
struct MeasureDrawingSettings {
    ZunaFont* numberFont = nullptr;   // font of the measure numbers
    int8_t numberingMode = 4;         // 4 every n measures, 5 first of each system, other: none
    int8_t frame = 1;                 // 1 plain, 2 circled, 3 boxed
    int16_t firstNumberedMeasure = 1; // numbers from this measure number on
    int16_t numberingBase = 1;        // the number of the first measure
    int16_t numberingStep = 1;        // the n of "every n measures"; at least 1
    int8_t alignment = 1;             // 0 starts at the barline + offset, 1 centred there
    int16_t startChoice = 35;         // stored for the bar-numbers dialog, not read by the drawing
    int32_t numberXOffset = 0;        // horizontal offset of a number from its barline
    int32_t numberDistance = 0;       // height of a number's baseline above the top staff
    int16_t thinBarlineWidth = 0;     // pen width of thin barlines
    int16_t thickBarlineWidth = 0;    // width of thick barlines; x10 the size of repeat dots
    int16_t doubleBarlineGap = 0;     // each barline drawing takes the program-wide spacing instead
    int32_t digitHeight = 0;          // tallest digit of the number font; 0 until measured
};

extern MeasureDrawingSettings gMeasureDrawing;

// The number of the first measure once more, for the editing code: the
// new-document wizard, the measure-structure operations and the measure
// commands add it to every measure number they show or ask for.
extern int16_t gFirstMeasureNumber;
