/*
 * Forwards to the aggregation base with the document staff as parent; the staff alone is enough to
 * unlink it.
 */
#include "model/structure/relations/DocStaffStaffRel.h"

void DocStaffStaffRel::Link(DocStaff* docStaff, Staff* staff) {
    AggregationRel::Link(docStaff, staff);
}
void DocStaffStaffRel::Unlink(DocStaff*, Staff* staff) {
    AggregationRel::Unlink(staff);
}
DocStaff* DocStaffStaffRel::GetDocStaff(Staff* staff) {
    return Parent(staff);
}
