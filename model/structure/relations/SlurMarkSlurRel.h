#pragma once

#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a slur (relation 47), one per measure it covers, in score order. A single aggregation of
// kind 3; every link write passes the undo barrier.
class SlurMarkSlurRel
    : private SingleAggregationRel<Slur, Top2T<Slur, 47, 3>, MarkSlur, Bot2T<MarkSlur, 47, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Slur* slur, MarkSlur* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Slur* slur, MarkSlur* mark, MarkSlur* after);
    static void Unlink(MarkSlur* mark);
    // The slur of the mark, null when it is unlinked.
    static Slur* GetSlur(MarkSlur* mark);
};
