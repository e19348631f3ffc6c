/*
 * Moves marks into and out of a tuplet's ordered list; the private base converts the objects to
 * their role parts and does the linking.
 */
#include "model/structure/MarkIrregIrregRel.h"

void MarkIrregIrregRel::Link(Irregular* tuplet, MarkIrreg* mark) {
    AggregationRel::Link(tuplet, mark);
}
// With marks A, B, inserting X after A gives A, X, B, where Link would give A, B, X.
void MarkIrregIrregRel::InsertAfter(Irregular* tuplet, MarkIrreg* mark, MarkIrreg* after) {
    AggregationRel::InsertAfter(tuplet, mark, after);
}
void MarkIrregIrregRel::Unlink(MarkIrreg* mark) {
    AggregationRel::Unlink(mark);
}
Irregular* MarkIrregIrregRel::GetIrregular(MarkIrreg* mark) {
    return Parent(mark);
}
