#pragma once

#include "model/marks/MarkPedale.h"
#include "model/marks/Pedale.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a pedal line (relation 52), one per measure it covers, in score order. A single aggregation
// of kind 3; every link write passes the undo barrier.
class PedaleMarkPedaleRel
    : private SingleAggregationRel<Pedale, Top2T<Pedale, 52, 3>, MarkPedale, Bot2T<MarkPedale, 52, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Pedale* pedale, MarkPedale* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Pedale* pedale, MarkPedale* mark, MarkPedale* after);
    static void Unlink(MarkPedale* mark);
    // The pedale of the mark, null when it is unlinked.
    static Pedale* GetPedale(MarkPedale* mark);
};
