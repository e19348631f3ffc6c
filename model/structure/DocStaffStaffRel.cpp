/*
 * Forwards the links between a score staff and its staves; Unlink ignores the score staff passed
 * in.
 */
#include "model/structure/DocStaffStaffRel.h"

void DocStaffStaffRel::Link(DocStaff* docStaff, Staff* staff) {
    SingleAggregationRel::Link(docStaff, staff);
}
void DocStaffStaffRel::Unlink(DocStaff*, Staff* staff) {
    SingleAggregationRel::Unlink(staff);
}
DocStaff* DocStaffStaffRel::GetDocStaff(Staff* staff) {
    return Parent(staff);
}
