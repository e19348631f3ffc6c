#pragma once

#include "model/structure/coordinates/ConnectionCrd.h"
#include "model/structure/coordinates/StaffCrd.h"

// Coordinate of a staff inside a connection, addressed by its staff and its
// connection together; both share one system.
class ConnStaffCrd : public StaffCrd, public ConnectionCrd {
public:
    ConnStaffCrd(Document* document, Page* page, System* system, DocStaff* docStaff, Staff* staff,
                 Connection* connection, ConnStaff* connStaff);
    ConnStaffCrd(const ConnStaffCrd& other);
    ConnStaffCrd operator=(const ConnStaffCrd& other);

    operator ConnStaff*() const { return connStaff; }
    ConnStaff* SetConnStaff(ConnStaff* value) { return connStaff = value; }

    ConnStaff* connStaff;

protected:
    void AssignLevels(const ConnStaffCrd& other) {
        StaffCrd::AssignLevels(other);
        ConnectionCrd::AssignLevels(other);
        connStaff = other.connStaff;
    }
};
