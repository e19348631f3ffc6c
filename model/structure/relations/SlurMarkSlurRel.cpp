/*
 * Forwards to the private aggregation base, so callers can link, place and unlink slur marks
 * without reaching the rest of it.
 */
#include "model/structure/relations/SlurMarkSlurRel.h"

void SlurMarkSlurRel::Link(Slur* slur, MarkSlur* mark) {
    AggregationRel::Link(slur, mark);
}
void SlurMarkSlurRel::InsertAfter(Slur* slur, MarkSlur* mark, MarkSlur* after) {
    AggregationRel::InsertAfter(slur, mark, after);
}
void SlurMarkSlurRel::Unlink(MarkSlur* mark) {
    AggregationRel::Unlink(mark);
}
Slur* SlurMarkSlurRel::GetSlur(MarkSlur* mark) {
    return Parent(mark);
}
