/*
 * Gives typed access to the privately inherited links between a text and its anchors; unlinking
 * needs just the mark.
 */
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"

void MeasureStaffTextMarkTextRel::Link(MeasureStaffText* text, MarkText* mark) {
    AggregationRel::Link(text, mark);
}
void MeasureStaffTextMarkTextRel::Unlink(MarkText* mark) {
    AggregationRel::Unlink(mark);
}
MeasureStaffText* MeasureStaffTextMarkTextRel::GetMeasureStaffText(MarkText* mark) {
    return Parent(mark);
}
