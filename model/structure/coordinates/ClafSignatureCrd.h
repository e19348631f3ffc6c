#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

// Coordinate of a key signature on a measure staff.
// Built empty and filled through the setters of its levels.
class ClafSignatureCrd : public MeasureStaffCrd {
public:
    ClafSignatureCrd();
    ClafSignatureCrd(const ClafSignatureCrd& other);
    ClafSignatureCrd operator=(const ClafSignatureCrd& other);

    operator ClafSignature*() const { return clafSignature; }
    ClafSignature* SetClafSignature(ClafSignature* value) { return clafSignature = value; }

    ClafSignature* clafSignature;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    ClafSignatureCrd(const MeasureStaffCrd& path, ClafSignature* clafSignature);

    void AssignLevels(const ClafSignatureCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        clafSignature = other.clafSignature;
    }
};
