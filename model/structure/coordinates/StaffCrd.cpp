/*
 * Joins the system path and the document staff into a staff coordinate.
 */
#include "model/structure/coordinates/StaffCrd.h"

// Both branches share the virtual DocCrd, which the most derived constructor must fill.
StaffCrd::StaffCrd(Document* document, Page* page, System* system, DocStaff* docStaff, Staff* staff)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff), staff(staff) {}

StaffCrd::StaffCrd(const StaffCrd& other)
    : StaffCrd(other.document, other.page, other.system, other.docStaff, other.staff) {}

StaffCrd StaffCrd::operator=(const StaffCrd& other) {
    AssignLevels(other);
    return *this;
}
