/*
 * Passes the linking, unlinking and owner lookup of a document's score staves to the shared
 * aggregation base.
 */
#include "model/structure/DocumentDocStaffRel.h"

void DocumentDocStaffRel::Link(Document* document, DocStaff* docStaff) {
    SingleAggregationRel::Link(document, docStaff);
}
void DocumentDocStaffRel::Unlink(DocStaff* docStaff) {
    SingleAggregationRel::Unlink(docStaff);
}
Document* DocumentDocStaffRel::GetDocument(DocStaff* docStaff) {
    return Parent(docStaff);
}
