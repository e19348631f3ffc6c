#pragma once

#include "model/structure/document/System.h"
#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/MultiStaff.h"

// The staff entries of a system from top to bottom, an order the callers
// keep. A double aggregation of kind 3; every link write passes the undo
// barrier. A null system or entry fails with "s && ms" when linking, a null
// entry with "ms" when unlinking or asking its system. Besides linking it
// places the staves down the system: every staff counts 400 units (a
// five-line staff's height) in the system's nominal height.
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

    // 400 for every staff of the system, the sub-staves of custom entries
    // included ("s" for a null system).
    static int32_t NominalHeight(System* system);
    // Spaces the staves evenly over the system's height, each at least below
    // the bottom line of the one above, and sets the height to the end of the
    // last staff's slot. A staff of fewer than five lines is centred in the
    // 400 units of a five-line staff. A system without staves gets height 0.
    // A null system fails with "_s".
    static void SpreadStaves(System* system);
    // After `staff` was taken out of the system: moves every staff below its
    // top up by the gap the first of them has to it, and sets the system's
    // height to the bottom line of the lowest staff (0 without staves).
    static void CloseGap(MultiStaff* staff, System* system);
};
