#pragma once

#include "model/marks/MarkOttava.h"
#include "model/marks/Ottava.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a octave line (relation 46), one per measure it covers, in score order. A single aggregation
// of kind 3; every link write passes the undo barrier.
class OttavaMarkOttavaRel
    : private SingleAggregationRel<Ottava, Top2T<Ottava, 46, 3>, MarkOttava, Bot2T<MarkOttava, 46, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Ottava* ottava, MarkOttava* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Ottava* ottava, MarkOttava* mark, MarkOttava* after);
    static void Unlink(MarkOttava* mark);
    // The ottava of the mark, null when it is unlinked.
    static Ottava* GetOttava(MarkOttava* mark);
};
