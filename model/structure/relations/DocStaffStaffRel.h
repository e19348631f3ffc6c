#pragma once

#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"

// The staves that draw a document staff, one per system. A single aggregation of kind 3; every link write
// passes the undo barrier.
class DocStaffStaffRel
    : private SingleAggregationRel<DocStaff, RoleAt<DocStaff, Top2<3>, offsetof(DocStaff, _staves)>, Staff,
                                   RoleAt<Staff, Bot2<3>, offsetof(Staff, _docStaff)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(DocStaff* docStaff, Staff* staff);
    // The docStaff is not used.
    static void Unlink(DocStaff*, Staff* staff);
    // The docStaff of the staff, null when it is unlinked.
    static DocStaff* GetDocStaff(Staff* staff);
};
