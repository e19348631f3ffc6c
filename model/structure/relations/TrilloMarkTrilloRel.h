#pragma once

#include "model/marks/MarkTrillo.h"
#include "model/marks/Trillo.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a trill line (relation 51), one per measure it covers, in score order. A single aggregation
// of kind 3; every link write passes the undo barrier.
class TrilloMarkTrilloRel
    : private SingleAggregationRel<Trillo, Top2T<Trillo, 51, 3>, MarkTrillo, Bot2T<MarkTrillo, 51, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Trillo* trillo, MarkTrillo* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Trillo* trillo, MarkTrillo* mark, MarkTrillo* after);
    static void Unlink(MarkTrillo* mark);
    // The trillo of the mark, null when it is unlinked.
    static Trillo* GetTrillo(MarkTrillo* mark);
};
