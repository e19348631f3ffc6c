#pragma once

#include "model/structure/coordinates/MeasureSymbolCrd.h"

// Coordinate of the anchor of a repeat ending in a measure. The anchor is a
// level of its own: building the coordinate leaves the measure-symbol level
// empty.
class MarkEndingsCrd : public MeasureSymbolCrd {
public:
    MarkEndingsCrd(Document* document, Page* page, System* system, Measure* measure,
                   MarkEndings* markEndings);
    MarkEndingsCrd(const MarkEndingsCrd& other);
    MarkEndingsCrd operator=(const MarkEndingsCrd& other);

    operator MarkEndings*() const { return markEndings; }
    MarkEndings* SetMarkEndings(MarkEndings* value) { return markEndings = value; }

    MarkEndings* markEndings;

protected:
    void AssignLevels(const MarkEndingsCrd& other) {
        MeasureSymbolCrd::AssignLevels(other);
        markEndings = other.markEndings;
    }
};
