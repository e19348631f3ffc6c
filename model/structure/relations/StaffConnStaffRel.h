#pragma once

#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Staff.h"

// The connection ends that lie on a staff (relation 41). A single aggregation of kind 3; every link write
// passes the undo barrier.
class StaffConnStaffRel
    : private SingleAggregationRel<Staff, Top2T<Staff, 41, 3>, ConnStaff,
                                   RoleAt<ConnStaff, Bot2<3>, offsetof(ConnStaff, _staff)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Staff* staff, ConnStaff* end);
    static void Unlink(ConnStaff* end);
    // The staff of the end, null when it is unlinked.
    static Staff* GetStaff(ConnStaff* end);
};
