#pragma once

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/StaffCrd.h"

// Coordinate of a measure staff (one staff inside one measure), addressed by
// its staff and its measure together. Note the order of the path constructor:
// the document staff comes second. Copying one whose measure staff is set and
// whose measure is not is a consistency failure ("measure"); building one is
// not checked.
class MeasureStaffCrd : public StaffCrd, public virtual MeasureCrd, public virtual DocStaffCrd {
public:
    MeasureStaffCrd(Document* document, DocStaff* docStaff, Page* page, System* system, Measure* measure,
                    Staff* staff, MeasureStaff* measureStaff);
    MeasureStaffCrd(const MeasureStaffCrd& other);
    MeasureStaffCrd operator=(const MeasureStaffCrd& other);

    MeasureStaff* GetMeasureStaff() const { return measureStaff; }
    operator MeasureStaff*() const { return measureStaff; }
    MeasureStaff* SetMeasureStaff(MeasureStaff* value) { return measureStaff = value; }
    // Compares the measure staff only.
    bool operator==(const MeasureStaffCrd& other) const { return measureStaff == other.measureStaff; }

    MeasureStaff* measureStaff;

protected:
    void AssignLevels(const MeasureStaffCrd& other) {
        StaffCrd::AssignLevels(other);
        MeasureCrd::AssignLevels(other);
        measureStaff = other.measureStaff;
    }
};
