#pragma once

#include "model/structure/coordinates/DocCrd.h"

// Coordinate of a document staff (one staff line of the whole score): document
// and document staff. A document staff without its document is a consistency
// failure ("document") when built or copied.
class DocStaffCrd : public virtual DocCrd {
public:
    DocStaffCrd(Document* document, DocStaff* docStaff);
    DocStaffCrd(const DocStaffCrd& other);
    DocStaffCrd operator=(const DocStaffCrd& other);

    operator DocStaff*() const { return docStaff; }
    DocStaff* SetDocStaff(DocStaff* value) { return docStaff = value; }
    // Compares the document staff only.
    bool operator==(const DocStaffCrd& other) const { return docStaff == other.docStaff; }

    DocStaff* docStaff;

protected:
    void AssignLevels(const DocStaffCrd& other) {
        DocCrd::AssignLevels(other);
        docStaff = other.docStaff;
    }
};
