#pragma once

#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"

// Coordinate of a staff of a system, addressed by its system and its document
// staff together: document, page, system, document staff and staff.
class StaffCrd : public virtual SystemCrd, public virtual DocStaffCrd {
public:
    StaffCrd(Document* document, Page* page, System* system, DocStaff* docStaff, Staff* staff);
    StaffCrd(const StaffCrd& other);
    StaffCrd operator=(const StaffCrd& other);

    Staff* GetStaff() const { return staff; }
    operator Staff*() const { return staff; }
    Staff* SetStaff(Staff* value) { return staff = value; }

    Staff* staff;

protected:
    void AssignLevels(const StaffCrd& other) {
        SystemCrd::AssignLevels(other);
        DocStaffCrd::AssignLevels(other);
        staff = other.staff;
    }
};
