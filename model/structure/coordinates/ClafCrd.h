#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/MovingClafCrd.h"
#include "model/structure/coordinates/StaticClafCrd.h"

// Coordinate of a clef on a measure staff. It is also made from the coordinate
// of a staff-start or an in-measure clef, taking that clef as the clef.
// Built empty and filled through the setters of its levels.
class ClafCrd : public MeasureStaffCrd {
public:
    ClafCrd();
    ClafCrd(const ClafCrd& other);
    // A staff-start or in-measure clef seen as a clef, with the same path.
    ClafCrd(const StaticClafCrd& other);
    ClafCrd(const MovingClafCrd& other);
    ClafCrd operator=(const ClafCrd& other);

    Claf* GetClaf() const { return claf; }
    operator Claf*() const { return claf; }
    Claf* SetClaf(Claf* value) { return claf = value; }

    Claf* claf;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    ClafCrd(const MeasureStaffCrd& path, Claf* claf);

    void AssignLevels(const ClafCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        claf = other.claf;
    }
};
