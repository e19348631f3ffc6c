/*
 * Keeps the marks of a slur in list order and finds the slur from a mark.
 */
#include "model/structure/SlurMarkSlurRel.h"

void SlurMarkSlurRel::Link(Slur* slur, MarkSlur* mark) {
    SingleAggregationRel::Link(slur, mark);
}
// With marks A, B, inserting X after A gives A, X, B.
void SlurMarkSlurRel::InsertAfter(Slur* slur, MarkSlur* mark, MarkSlur* after) {
    SingleAggregationRel::InsertAfter(slur, mark, after);
}
void SlurMarkSlurRel::Unlink(MarkSlur* mark) {
    SingleAggregationRel::Unlink(mark);
}
Slur* SlurMarkSlurRel::GetSlur(MarkSlur* mark) {
    return Parent(mark);
}
