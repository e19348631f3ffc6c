#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

// Coordinate of the clef at the start of a staff.
// Built empty and filled through the setters of its levels.
class StaticClafCrd : public MeasureStaffCrd {
public:
    StaticClafCrd();
    StaticClafCrd(const StaticClafCrd& other);
    StaticClafCrd operator=(const StaticClafCrd& other);

    StaticClaf* GetStaticClaf() const { return staticClaf; }
    operator StaticClaf*() const { return staticClaf; }
    StaticClaf* SetStaticClaf(StaticClaf* value) { return staticClaf = value; }

    StaticClaf* staticClaf;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    StaticClafCrd(const MeasureStaffCrd& path, StaticClaf* staticClaf);

    void AssignLevels(const StaticClafCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        staticClaf = other.staticClaf;
    }
};
