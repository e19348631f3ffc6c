/*
 * Joins the staff path and the measure path in one measure staff. The path constructor stores the
 * levels as given, and the copy constructor delegates to it before testing the measure.
 */
#include "model/structure/coordinates/MeasureStaffCrd.h"

#include "platform/AssertFailed.h"

MeasureStaffCrd::MeasureStaffCrd(Document* document, DocStaff* docStaff, Page* page, System* system,
                                 Measure* measure, Staff* staff, MeasureStaff* measureStaff)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure), StaffCrd(document, page, system, docStaff, staff),
      measureStaff(measureStaff) {}

MeasureStaffCrd::MeasureStaffCrd(const MeasureStaffCrd& other)
    : MeasureStaffCrd(other.document, other.docStaff, other.page, other.system, other.measure, other.staff,
                      other.measureStaff) {
    Check(!measureStaff || measure, "measure", "MeasureStaffCrd", 14);
}

MeasureStaffCrd MeasureStaffCrd::operator=(const MeasureStaffCrd& other) {
    // The return makes a copy, so an assignment also meets the measure check, after the levels
    // have been written.
    AssignLevels(other);
    return *this;
}
