#pragma once

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/structure/relations/AggregationRel.h"

// The marks of a tuplet (relation 38), first mark on its first voice symbol: InsertOrdered keeps them by the
// horizontal position of the voice symbol that carries each mark (VoiceSymbolAttributeRel). A single
// aggregation of kind 3; every link write passes the undo barrier.
class MarkIrregIrregRel
    : private SingleAggregationRel<Irregular, Top2T<Irregular, 38, 3>, MarkIrreg, Bot2T<MarkIrreg, 38, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Irregular* tuplet, MarkIrreg* mark);
    // `after` null: the mark becomes the first.
    static void InsertAfter(Irregular* tuplet, MarkIrreg* mark, MarkIrreg* after);
    // Inserts the unlinked mark before the first mark whose voice symbol lies further right, so after every
    // mark at the same x. A rest's x is its x offset; a chord's is the stem origin x (with the current score
    // window's port) of the stem of its first note. A mark without a voice symbol ("vs"), a chord without
    // notes ("n") and a note without a stem ("s") are consistency failures. Returns true.
    static bool InsertOrdered(Irregular* tuplet, MarkIrreg* mark);
    static void Unlink(MarkIrreg* mark);
    // The tuplet of the mark, null when it is unlinked.
    static Irregular* GetIrregular(MarkIrreg* mark);
};
