/*
 * Ties measure staves to their measure through the aggregation base; unlinking here leaves the
 * link to the document staff in place.
 */
#include "model/structure/relations/MeasureMeasureStaffRel.h"

void MeasureMeasureStaffRel::Link(Measure* measure, MeasureStaff* measureStaff) {
    AggregationRel::Link(measure, measureStaff);
}
void MeasureMeasureStaffRel::Unlink(Measure*, MeasureStaff* measureStaff) {
    AggregationRel::Unlink(measureStaff);
}
Measure* MeasureMeasureStaffRel::GetMeasure(MeasureStaff* measureStaff) {
    return Parent(measureStaff);
}
