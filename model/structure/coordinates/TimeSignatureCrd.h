#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

// Coordinate of a time signature on a measure staff.
// Built empty and filled through the setters of its levels.
class TimeSignatureCrd : public MeasureStaffCrd {
public:
    TimeSignatureCrd();
    TimeSignatureCrd(const TimeSignatureCrd& other);
    TimeSignatureCrd operator=(const TimeSignatureCrd& other);

    operator TimeSignature*() const { return timeSignature; }
    TimeSignature* SetTimeSignature(TimeSignature* value) { return timeSignature = value; }

    TimeSignature* timeSignature;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    TimeSignatureCrd(const MeasureStaffCrd& path, TimeSignature* timeSignature);

    void AssignLevels(const TimeSignatureCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        timeSignature = other.timeSignature;
    }
};
