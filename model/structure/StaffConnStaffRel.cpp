/*
 * Attaches connection ends to a staff, appended in link order; GetStaff is null for a detached
 * end.
 */
#include "model/structure/StaffConnStaffRel.h"

void StaffConnStaffRel::Link(Staff* staff, ConnStaff* end) {
    SingleAggregationRel::Link(staff, end);
}
void StaffConnStaffRel::Unlink(ConnStaff* end) {
    SingleAggregationRel::Unlink(end);
}
Staff* StaffConnStaffRel::GetStaff(ConnStaff* end) {
    return Parent(end);
}
