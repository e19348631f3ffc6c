#pragma once

#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/structure/relations/AggregationRel.h"

// The two marks of a tie (relation 36), first mark on the first note. A single aggregation of kind 3; every
// link write passes the undo barrier.
class TieValueMarkValueRel
    : private SingleAggregationRel<TieValue, Top2T<TieValue, 36, 3>, MarkValue, Bot2T<MarkValue, 36, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(TieValue* tie, MarkValue* mark);
    static void Unlink(MarkValue* mark);
    // The tie of the mark, null when it is unlinked.
    static TieValue* GetTieValue(MarkValue* mark);
};
