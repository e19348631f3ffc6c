#pragma once

#include "model/notes/TimeElement.h"
#include "model/structure/AggregationRel.h"
#include "model/structure/Measure.h"

// The time elements of a measure in time order (relation 100). The shared, counted elements and their ordered
// insertion come with the measure time; here is the unlink. A single aggregation of kind 3; every link write
// passes the undo barrier.
class MeasureTimeElementRel
    : private SingleAggregationRel<Measure, Top2T<Measure, 100, 3>, TimeElement, Bot2T<TimeElement, 100, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // The measure is not used.
    static void Unlink(Measure*, TimeElement* element);
};
