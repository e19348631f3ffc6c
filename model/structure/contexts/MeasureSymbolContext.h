#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Measure;
class Page;
class System;

// The context of a symbol attached to a measure (chord symbols, codas,
// endings, time marks), whose positions are thousandths of the measure's
// usable width: its measure with the system, page and document above it, the
// measure's left x and width, and the width of its header block at scale 100.
// Filled just before such a symbol draws itself, computes its bounds or is
// hit-tested (MeasureSymbol::SetDrawContext); plain state of the drawing thread.
struct MeasureSymbolContext {
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    Document* document = nullptr;
    int32_t measureLeft = 0;
    int32_t measureWidth = 0;
    int32_t headerWidth = 0;

    static MeasureSymbolContext& Current();
    // Sets every field, in the order above, from the measure.
    void Fill(GraphicPort* port, Measure* newMeasure);
    void Reset() { *this = MeasureSymbolContext(); }
};
