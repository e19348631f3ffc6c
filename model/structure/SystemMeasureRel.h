#pragma once

#include "model/structure/AggregationRel.h"
#include "model/structure/Measure.h"
#include "model/structure/System.h"

// The measures of a system in score order, which the callers keep. A double
// aggregation of kind 3; every link write passes the undo barrier. Unlinking
// or asking the system of a null measure fails with "m". The layout over the
// measures of a system comes with the system layout.
class SystemMeasureRel
    : private DoubleAggregationRel<System, RoleAt<System, Top<3>, offsetof(System, _measures)>, Measure,
                                   RoleAt<Measure, Bot<3>, offsetof(Measure, _system)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(System* system, Measure* measure);
    // `after` null: the measure becomes the first.
    static void InsertAfter(System* system, Measure* measure, Measure* after);
    static void Unlink(Measure* measure);
    // The system of the measure, null when it is unlinked.
    static System* GetSystem(Measure* measure);
};
