/*
 * Builds, copies and assigns a coordinate on two branches, staff and connection, that meet in one
 * system path.
 */
#include "model/structure/coordinates/ConnStaffCrd.h"

// DocCrd, SystemCrd and DocStaffCrd are virtual bases, so this class must initialise them itself;
// what StaffCrd and ConnectionCrd pass to them is ignored here.
ConnStaffCrd::ConnStaffCrd(Document* document, Page* page, System* system, DocStaff* docStaff, Staff* staff,
                           Connection* connection, ConnStaff* connStaff)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      StaffCrd(document, page, system, docStaff, staff), ConnectionCrd(document, page, system, connection),
      connStaff(connStaff) {}

ConnStaffCrd::ConnStaffCrd(const ConnStaffCrd& other)
    : ConnStaffCrd(other.document, other.page, other.system, other.docStaff, other.staff, other.connection,
                   other.connStaff) {}

ConnStaffCrd ConnStaffCrd::operator=(const ConnStaffCrd& other) {
    AssignLevels(other);
    return *this;
}
