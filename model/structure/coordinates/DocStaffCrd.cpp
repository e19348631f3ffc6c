/*
 * Builds document-staff coordinates, with the check in the path constructor that copies also go
 * through.
 */
#include "model/structure/coordinates/DocStaffCrd.h"

#include "platform/AssertFailed.h"

DocStaffCrd::DocStaffCrd(Document* document, DocStaff* docStaff) : DocCrd(document), docStaff(docStaff) {
    // Reads the member because, under a derived coordinate, that class has initialised the shared
    // DocCrd. Both null passes.
    Check(!this->docStaff || this->document, "document", "DocStaffCrd", 6);
}

DocStaffCrd::DocStaffCrd(const DocStaffCrd& other) : DocStaffCrd(other.document, other.docStaff) {}

DocStaffCrd DocStaffCrd::operator=(const DocStaffCrd& other) {
    AssignLevels(other);
    return *this;
}
