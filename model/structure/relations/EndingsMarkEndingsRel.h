#pragma once

#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a repeat ending (relation 44), one per measure it covers. A single aggregation of kind 3;
// every link write passes the undo barrier.
class EndingsMarkEndingsRel
    : private SingleAggregationRel<Endings, Top2T<Endings, 44, 3>, MarkEndings, Bot2T<MarkEndings, 44, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Endings* endings, MarkEndings* mark);
    static void Unlink(MarkEndings* mark);
    // The endings of the mark, null when it is unlinked.
    static Endings* GetEndings(MarkEndings* mark);
};
