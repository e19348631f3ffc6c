#pragma once

#include "model/structure/AggregationRel.h"
#include "model/structure/MultiStaff.h"
#include "model/structure/System.h"

// The staff entries of a system from top to bottom, an order the callers
// keep. A double aggregation of kind 3; every link write passes the undo
// barrier. A null system or entry fails with "s && ms" when linking, a null
// entry with "ms" when unlinking or asking its system. The spacing of the
// staves comes with the system layout.
class SystemStaffRel
    : private DoubleAggregationRel<System, RoleAt<System, Top<3>, offsetof(System, _staves)>, MultiStaff,
                                   RoleAt<MultiStaff, Bot<3>, offsetof(MultiStaff, _system)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(System* system, MultiStaff* staff);
    static void Unlink(MultiStaff* staff);
    // The system of the staff entry, null when it is unlinked.
    static System* GetSystem(MultiStaff* staff);
};
