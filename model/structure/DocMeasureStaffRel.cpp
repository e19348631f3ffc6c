/*
 * Keeps a measure staff in two lists at once, that of its score staff and that of its measure.
 * Link and Unlink change both, while InsertAfter, LinkToMeasure and UnlinkFromMeasure change one
 * side, leaving the other to the caller. FindMeasureStaff uses both sides to locate the entry
 * where a measure and a score staff meet.
 */
#include "model/structure/DocMeasureStaffRel.h"

#include "store/AssertFailed.h"

MeasureStaff* DocMeasureStaffRel::NewMeasureStaff(DocStaff* docStaff, Measure* measure, Staff* staff) {
    // Tested before the allocation, so a missing parent does not leave a new measure staff
    // unlinked.
    Check(docStaff && measure, "_d && _m", "DocMeasureStaffRel", 6);
    auto* measureStaff = new MeasureStaff(staff);
    Link(docStaff, measure, measureStaff);
    return measureStaff;
}

void DocMeasureStaffRel::Link(DocStaff* docStaff, Measure* measure, MeasureStaff* measureStaff) {
    AggregationRel::Link(docStaff, measureStaff);
    MeasureMeasureStaffRel::Link(measure, measureStaff);
}
// Places the entry in the score staff's row only; LinkToMeasure supplies the other half.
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
// Walks the measure's list and compares score staves, so the cost grows with the staves of one
// measure and not with the length of the score.
MeasureStaff* DocMeasureStaffRel::FindMeasureStaff(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "_m && doc_staff", "DocMeasureStaffRel", 38);
    MeasureMeasureStaffRel::Cursor measureStaves(MeasureMeasureStaffRel::Owner::PartOf(measure));
    while (auto* part = measureStaves.Next()) {
        MeasureStaff* measureStaff = MeasureMeasureStaffRel::Member::ObjectOf(part);
        if (Parent(measureStaff) == docStaff) return measureStaff;
    }
    // A measure is expected to have an entry for the score staff asked for, so finding none is a
    // failure.
    Check(false, "0", "DocMeasureStaffRel", 44);
    return nullptr;
}
MeasureStaff* DocMeasureStaffRel::NextMeasureStaff(MeasureStaff* measureStaff) {
    // The cursor gets no owner; it takes its place from the measure staff itself. In a row A, B,
    // C, starting from B gives C.
    Cursor row;
    row.SetChild(Member::PartOf(measureStaff));
    return Member::ObjectOf(row.Next());
}
MeasureStaff* DocMeasureStaffRel::PreviousMeasureStaff(MeasureStaff* measureStaff) {
    Cursor row;
    row.SetChild(Member::PartOf(measureStaff));
    return Member::ObjectOf(row.Previous());
}
