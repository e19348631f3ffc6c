#pragma once

#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/structure/relations/AggregationRel.h"

// The anchors of a hairpin (relation 45), one per measure it covers, in score order. A single aggregation of
// kind 3; every link write passes the undo barrier.
class HairpinMarkHairpinRel
    : private SingleAggregationRel<Hairpin, Top2T<Hairpin, 45, 3>, MarkHairpin, Bot2T<MarkHairpin, 45, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Hairpin* hairpin, MarkHairpin* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Hairpin* hairpin, MarkHairpin* mark, MarkHairpin* after);
    static void Unlink(MarkHairpin* mark);
    // The hairpin of the mark, null when it is unlinked.
    static Hairpin* GetHairpin(MarkHairpin* mark);
};
