/*
 * Passes typed calls straight to the single-aggregation base. Linking and inserting name both the
 * trillo and the mark, while unlinking and the parent lookup start from the mark alone.
 */
#include "model/structure/TrilloMarkTrilloRel.h"

void TrilloMarkTrilloRel::Link(Trillo* trillo, MarkTrillo* mark) {
    SingleAggregationRel::Link(trillo, mark);
}
void TrilloMarkTrilloRel::InsertAfter(Trillo* trillo, MarkTrillo* mark, MarkTrillo* after) {
    SingleAggregationRel::InsertAfter(trillo, mark, after);
}
void TrilloMarkTrilloRel::Unlink(MarkTrillo* mark) {
    SingleAggregationRel::Unlink(mark);
}
Trillo* TrilloMarkTrilloRel::GetTrillo(MarkTrillo* mark) {
    return Parent(mark);
}
