/*
 * Keeps the ordered marks of a hairpin by forwarding to the single aggregation; Link appends,
 * InsertAfter places.
 */
#include "model/structure/HairpinMarkHairpinRel.h"

void HairpinMarkHairpinRel::Link(Hairpin* hairpin, MarkHairpin* mark) {
    SingleAggregationRel::Link(hairpin, mark);
}
// With marks A, B, inserting X after A gives A, X, B; a null `after` gives X, A, B.
void HairpinMarkHairpinRel::InsertAfter(Hairpin* hairpin, MarkHairpin* mark, MarkHairpin* after) {
    SingleAggregationRel::InsertAfter(hairpin, mark, after);
}
void HairpinMarkHairpinRel::Unlink(MarkHairpin* mark) {
    SingleAggregationRel::Unlink(mark);
}
Hairpin* HairpinMarkHairpinRel::GetHairpin(MarkHairpin* mark) {
    return Parent(mark);
}
