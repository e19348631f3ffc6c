/*
 * Forwards the trill-anchor relation to its private aggregation base, so callers link, insert,
 * unlink and look up with typed arguments and cannot reach the base's other writes.
 */
#include "model/structure/relations/TrilloMarkTrilloRel.h"

void TrilloMarkTrilloRel::Link(Trillo* trillo, MarkTrillo* mark) {
    AggregationRel::Link(trillo, mark);
}
void TrilloMarkTrilloRel::InsertAfter(Trillo* trillo, MarkTrillo* mark, MarkTrillo* after) {
    AggregationRel::InsertAfter(trillo, mark, after);
}
void TrilloMarkTrilloRel::Unlink(MarkTrillo* mark) {
    AggregationRel::Unlink(mark);
}
Trillo* TrilloMarkTrilloRel::GetTrillo(MarkTrillo* mark) {
    return Parent(mark);
}
