/*
 * Keeps the anchors of a hairpin through the aggregation base; nothing here sorts them, so callers
 * must choose the place that preserves score order.
 */
#include "model/structure/relations/HairpinMarkHairpinRel.h"

void HairpinMarkHairpinRel::Link(Hairpin* hairpin, MarkHairpin* mark) {
    AggregationRel::Link(hairpin, mark);
}
void HairpinMarkHairpinRel::InsertAfter(Hairpin* hairpin, MarkHairpin* mark, MarkHairpin* after) {
    AggregationRel::InsertAfter(hairpin, mark, after);
}
void HairpinMarkHairpinRel::Unlink(MarkHairpin* mark) {
    AggregationRel::Unlink(mark);
}
Hairpin* HairpinMarkHairpinRel::GetHairpin(MarkHairpin* mark) {
    return Parent(mark);
}
