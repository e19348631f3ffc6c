#pragma once

#include "model/structure/coordinates/MeasureCrd.h"

// Coordinate of a symbol of a measure (chord symbols, codas, ending anchors).
// Building one with a symbol but no measure is a consistency failure
// ("measure"); copying one is not checked.
class MeasureSymbolCrd : public virtual MeasureCrd {
public:
    MeasureSymbolCrd(Document* document, Page* page, System* system, Measure* measure,
                     MeasureSymbol* measureSymbol);
    MeasureSymbolCrd(const MeasureSymbolCrd& other);
    MeasureSymbolCrd operator=(const MeasureSymbolCrd& other);

    operator MeasureSymbol*() const { return measureSymbol; }
    MeasureSymbol* SetMeasureSymbol(MeasureSymbol* value) { return measureSymbol = value; }

    MeasureSymbol* measureSymbol;

protected:
    void AssignLevels(const MeasureSymbolCrd& other) {
        MeasureCrd::AssignLevels(other);
        measureSymbol = other.measureSymbol;
    }
};
