#pragma once

#include "model/marks/MarkText.h"
#include "model/marks/MeasureStaffText.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a measure-staff text (relation 48). A single aggregation of kind 3; every link write passes
// the undo barrier.
class MeasureStaffTextMarkTextRel
    : private SingleAggregationRel<MeasureStaffText, Top2T<MeasureStaffText, 48, 3>, MarkText,
                                   Bot2T<MarkText, 48, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(MeasureStaffText* text, MarkText* mark);
    static void Unlink(MarkText* mark);
    // The text of the mark, null when it is unlinked.
    static MeasureStaffText* GetMeasureStaffText(MarkText* mark);
};
