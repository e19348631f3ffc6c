/*
 * Attaches measure staves to their measure and finds the measure from a measure staff. The link
 * order is also the order in which MeasureStaffVoiceRel::FindMeasureStaff searches them.
 */
#include "model/structure/MeasureMeasureStaffRel.h"

void MeasureMeasureStaffRel::Link(Measure* measure, MeasureStaff* measureStaff) {
    SingleAggregationRel::Link(measure, measureStaff);
}
// The measure argument is ignored; the measure staff's own links are enough.
void MeasureMeasureStaffRel::Unlink(Measure*, MeasureStaff* measureStaff) {
    SingleAggregationRel::Unlink(measureStaff);
}
Measure* MeasureMeasureStaffRel::GetMeasure(MeasureStaff* measureStaff) {
    return Parent(measureStaff);
}
