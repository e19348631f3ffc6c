#pragma once

#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/AggregationRel.h"

// The measure staves of a measure, one per document staff. A measure staff also belongs to its document staff
// (DocMeasureStaffRel). A single aggregation of kind 3; every link write passes the undo barrier.
class MeasureMeasureStaffRel
    : private SingleAggregationRel<Measure, RoleAt<Measure, Top2<3>, offsetof(Measure, _measureStaves)>,
                                   MeasureStaff,
                                   RoleAt<MeasureStaff, Bot2<3>, offsetof(MeasureStaff, _measure)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Measure* measure, MeasureStaff* measureStaff);
    // The measure is not used.
    static void Unlink(Measure*, MeasureStaff* measureStaff);
    // The measure of the measureStaff, null when it is unlinked.
    static Measure* GetMeasure(MeasureStaff* measureStaff);
};
