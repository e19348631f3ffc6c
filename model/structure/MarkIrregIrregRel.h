#pragma once

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/structure/AggregationRel.h"

// The marks of a tuplet (relation 38), first mark on its first voice symbol. A single aggregation of kind 3;
// every link write passes the undo barrier.
class MarkIrregIrregRel
    : private SingleAggregationRel<Irregular, Top2T<Irregular, 38, 3>, MarkIrreg, Bot2T<MarkIrreg, 38, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Irregular* tuplet, MarkIrreg* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Irregular* tuplet, MarkIrreg* mark, MarkIrreg* after);
    static void Unlink(MarkIrreg* mark);
    // The tuplet of the mark, null when it is unlinked.
    static Irregular* GetIrregular(MarkIrreg* mark);
};
