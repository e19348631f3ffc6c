#pragma once

#include "model/structure/coordinates/SystemCrd.h"

// Coordinate of a measure: document, page, system and measure.
class MeasureCrd : public virtual SystemCrd {
public:
    MeasureCrd(Document* document, Page* page, System* system, Measure* measure);
    MeasureCrd(const MeasureCrd& other);
    MeasureCrd operator=(const MeasureCrd& other);

    Measure* GetMeasure() const { return measure; }
    operator Measure*() const { return measure; }
    Measure* SetMeasure(Measure* value) { return measure = value; }
    // Compares the measure only, whatever the pages and systems.
    bool operator==(const MeasureCrd& other) const { return measure == other.measure; }

    Measure* measure;

protected:
    void AssignLevels(const MeasureCrd& other) {
        SystemCrd::AssignLevels(other);
        measure = other.measure;
    }
};
