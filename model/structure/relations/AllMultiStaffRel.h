#pragma once

#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"

// The staff entries of a staff group, one per system (relation 4). A double
// aggregation of kind 3; every link write passes the undo barrier. A null
// group or entry fails with "as && ms" when linking, a null entry with "ms"
// when unlinking or asking its group.
class AllMultiStaffRel
    : private DoubleAggregationRel<AllStaff, RoleAt<AllStaff, Top<3>, offsetof(AllStaff, _staffEntries)>,
                                   MultiStaff, BotT<MultiStaff, 4, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // A new unlinked group with a copy of the name (new staves are named "Sans
    // titre") and its distance to the staff below.
    static AllStaff* NewAllStaff(const char* name, int32_t distance);

    static void Link(AllStaff* group, MultiStaff* staff);
    static void Unlink(MultiStaff* staff);
    // The group of the staff entry, null when it is unlinked.
    static AllStaff* GetAllStaff(MultiStaff* staff);
};
