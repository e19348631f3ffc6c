#pragma once

#include "model/marks/MarkText.h"
#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/AllStaff.h"

// The text anchors of a staff group (relation 49): a MarkText ties a measure-staff text to the group. A
// single aggregation of kind 3; every link write passes the undo barrier.
class AllStaffMarkTextRel
    : private SingleAggregationRel<AllStaff, Top2T<AllStaff, 49, 3>, MarkText, Bot2T<MarkText, 49, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(AllStaff* group, MarkText* mark);
    static void Unlink(MarkText* mark);
    // The group of the mark, null when it is unlinked.
    static AllStaff* GetAllStaff(MarkText* mark);
};
