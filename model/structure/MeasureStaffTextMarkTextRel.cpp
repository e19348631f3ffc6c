/*
 * Ties text marks to a measure-staff text by forwarding to the single aggregation; an unlinked
 * mark has no text, so GetMeasureStaffText then returns null.
 */
#include "model/structure/MeasureStaffTextMarkTextRel.h"

void MeasureStaffTextMarkTextRel::Link(MeasureStaffText* text, MarkText* mark) {
    SingleAggregationRel::Link(text, mark);
}
void MeasureStaffTextMarkTextRel::Unlink(MarkText* mark) {
    SingleAggregationRel::Unlink(mark);
}
MeasureStaffText* MeasureStaffTextMarkTextRel::GetMeasureStaffText(MarkText* mark) {
    return Parent(mark);
}
