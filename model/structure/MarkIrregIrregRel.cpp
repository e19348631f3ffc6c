#include "model/structure/MarkIrregIrregRel.h"

void MarkIrregIrregRel::Link(Irregular* tuplet, MarkIrreg* mark) {
    SingleAggregationRel::Link(tuplet, mark);
}
void MarkIrregIrregRel::InsertAfter(Irregular* tuplet, MarkIrreg* mark, MarkIrreg* after) {
    SingleAggregationRel::InsertAfter(tuplet, mark, after);
}
void MarkIrregIrregRel::Unlink(MarkIrreg* mark) {
    SingleAggregationRel::Unlink(mark);
}
Irregular* MarkIrregIrregRel::GetIrregular(MarkIrreg* mark) {
    return Parent(mark);
}
