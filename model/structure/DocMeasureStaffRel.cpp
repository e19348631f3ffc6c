#include "model/structure/DocMeasureStaffRel.h"

#include "store/AssertFailed.h"

void DocMeasureStaffRel::Link(DocStaff* docStaff, Measure* measure, MeasureStaff* measureStaff) {
    AggregationRel::Link(docStaff, measureStaff);
    MeasureMeasureStaffRel::Link(measure, measureStaff);
}
void DocMeasureStaffRel::InsertAfter(DocStaff* docStaff, MeasureStaff* measureStaff, MeasureStaff* after) {
    AggregationRel::InsertAfter(docStaff, measureStaff, after);
}
void DocMeasureStaffRel::LinkToMeasure(Measure* measure, MeasureStaff* measureStaff) {
    MeasureMeasureStaffRel::Link(measure, measureStaff);
}
void DocMeasureStaffRel::Unlink(MeasureStaff* measureStaff) {
    AggregationRel::Unlink(measureStaff);
    MeasureMeasureStaffRel::Unlink(nullptr, measureStaff);
}
void DocMeasureStaffRel::UnlinkFromMeasure(MeasureStaff* measureStaff) {
    MeasureMeasureStaffRel::Unlink(nullptr, measureStaff);
}
Measure* DocMeasureStaffRel::GetMeasure(MeasureStaff* measureStaff) {
    Check(measureStaff != nullptr, "mis_staff", "DocMeasureStaffRel", 23);
    return MeasureMeasureStaffRel::GetMeasure(measureStaff);
}
DocStaff* DocMeasureStaffRel::GetDocStaff(MeasureStaff* measureStaff) {
    Check(measureStaff != nullptr, "mis_staff", "DocMeasureStaffRel", 27);
    return Parent(measureStaff);
}
