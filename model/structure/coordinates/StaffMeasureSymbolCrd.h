#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

// Coordinate of a symbol that stands on a measure staff (texts, dynamics,
// graphic objects and the other staff-measure symbols).
// Built empty and filled through the setters of its levels.
class StaffMeasureSymbolCrd : public MeasureStaffCrd {
public:
    StaffMeasureSymbolCrd();
    StaffMeasureSymbolCrd(const StaffMeasureSymbolCrd& other);
    StaffMeasureSymbolCrd operator=(const StaffMeasureSymbolCrd& other);

    operator StaffMeasureSymbol*() const { return staffMeasureSymbol; }
    StaffMeasureSymbol* SetStaffMeasureSymbol(StaffMeasureSymbol* value) {
        return staffMeasureSymbol = value;
    }

    StaffMeasureSymbol* staffMeasureSymbol;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    StaffMeasureSymbolCrd(const MeasureStaffCrd& path, StaffMeasureSymbol* staffMeasureSymbol);

    void AssignLevels(const StaffMeasureSymbolCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        staffMeasureSymbol = other.staffMeasureSymbol;
    }
};
