#pragma once

#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

// The sub-staves of a custom staff group, from the top (relation 5). A double aggregation of kind 3; every
// link write passes the undo barrier.
class StaffCustomStaffBotRel
    : private DoubleAggregationRel<StaffCustom, TopT<StaffCustom, 5, 3>, StaffBot, BotT<StaffBot, 5, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(StaffCustom* custom, StaffBot* subStaff);
    // Takes the sub-staff out of its group (when the group's staves are removed).
    static void Unlink(StaffBot* subStaff);
    // The custom of the subStaff, null when it is unlinked.
    static StaffCustom* GetStaffCustom(StaffBot* subStaff);
};
