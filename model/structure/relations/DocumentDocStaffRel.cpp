/*
 * Forwards to the aggregation base with the document as parent; a document staff is unlinked
 * without naming its document.
 */
#include "model/structure/relations/DocumentDocStaffRel.h"

void DocumentDocStaffRel::Link(Document* document, DocStaff* docStaff) {
    AggregationRel::Link(document, docStaff);
}
void DocumentDocStaffRel::Unlink(DocStaff* docStaff) {
    AggregationRel::Unlink(docStaff);
}
Document* DocumentDocStaffRel::GetDocument(DocStaff* docStaff) {
    return Parent(docStaff);
}
