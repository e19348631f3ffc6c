/*
 * Keeps a measure staff in two lists at once, its document staff's and its measure's, the second
 * through MeasureMeasureStaffRel. Link and Unlink treat the two as a pair, while the other link
 * calls change one list and leave the pairing to the caller.
 */
#include "model/structure/relations/DocMeasureStaffRel.h"

#include "model/structure/iterators/TypedCursor.h"
#include "platform/AssertFailed.h"

void DocMeasureStaffRel::Link(DocStaff* docStaff, Measure* measure, MeasureStaff* measureStaff) {
    AggregationRel::Link(docStaff, measureStaff);
    MeasureMeasureStaffRel::Link(measure, measureStaff);
}
// A measure staff placed this way gets its measure only through a separate LinkToMeasure.
void DocMeasureStaffRel::InsertAfter(DocStaff* docStaff, MeasureStaff* measureStaff, MeasureStaff* after) {
    AggregationRel::InsertAfter(docStaff, measureStaff, after);
}
MeasureStaff* DocMeasureStaffRel::NewMeasureStaff(DocStaff* docStaff, Measure* measure, Staff* staff) {
    Check(docStaff && measure, "_d && _m", "DocMeasureStaffRel", 13);
    auto* measureStaff = new MeasureStaff(staff);
    Link(docStaff, measure, measureStaff);
    return measureStaff;
}
void DocMeasureStaffRel::LinkToMeasure(Measure* measure, MeasureStaff* measureStaff) {
    MeasureMeasureStaffRel::Link(measure, measureStaff);
}
void DocMeasureStaffRel::Unlink(MeasureStaff* measureStaff) {
    AggregationRel::Unlink(measureStaff);
    // Null stands for the measure, which the caller does not have to supply; the measure staff
    // identifies the link.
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

MeasureStaff* DocMeasureStaffRel::FindMeasureStaff(Measure* measure, DocStaff* docStaff) {
    Check(measure != nullptr && docStaff != nullptr, "_m && doc_staff", "DocMeasureStaffRel", 32);
    // The walk goes along the measure's list and compares each entry's document staff, so its
    // length depends on the staves in the measure, not on the measures in the score.
    for (MeasureStaff* staff : Children<MeasureMeasureStaffRel>(measure))
        if (Parent(staff) == docStaff) return staff;
    Check(false, "0", "DocMeasureStaffRel", 36);
    return nullptr;
}

MeasureStaff* DocMeasureStaffRel::NextMeasureStaff(MeasureStaff* measureStaff) {
    Cursor staves;
    // The cursor starts at the measure staff's own link, so the step follows the document staff's
    // list without looking up the parent.
    staves.SetChild(Member::PartOf(measureStaff));
    return Member::ObjectOf(staves.Next());
}

MeasureStaff* DocMeasureStaffRel::PreviousMeasureStaff(MeasureStaff* measureStaff) {
    Cursor staves;
    staves.SetChild(Member::PartOf(measureStaff));
    return Member::ObjectOf(staves.Previous());
}
