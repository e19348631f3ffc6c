#pragma once

#include <cstdint>

class GraphicPort;
class Measure;
class Page;
class Staff;
class StaffMeasureSymbol;
class System;

// The context of a symbol standing on a measure staff (clefs, key and time
// signatures, arpeggios, texts, the anchors of staff spanners, graphic
// objects), whose sizes and offsets scale with its staff's line spacing: the
// measure, its system and page, the staff that draws the measure staff, the
// line spacing, the header widths at that spacing and the x offsets at which a
// clef and a key signature at the start of the measure stand. Filled just
// before such a symbol draws itself, computes its bounds or is hit-tested;
// plain state of the drawing thread.
struct StaffMeasureSymbolContext {
    Measure* measure = nullptr;
    System* system = nullptr;
    Staff* staff = nullptr;
    Page* page = nullptr;
    int32_t lineSpace = 0;
    int32_t headerWidth = 0;
    int32_t clefAndKeyWidth = 0;
    int32_t clefX = 0;
    int32_t keyX = 0;

    static StaffMeasureSymbolContext& Current();
    void Reset() { *this = StaffMeasureSymbolContext(); }
};

// Sets every field of the current staff-measure-symbol context from the
// symbol's measure staff. The key signature stands after the last clef at the
// start of the measure staff, or at the bare clef-to-key gap without one.
void SetStaffMeasureSymbolContext(GraphicPort* port, StaffMeasureSymbol* symbol);
