/*
 * Forwards to the private aggregation base; unlinking and finding the staff need just the end
 * itself.
 */
#include "model/structure/relations/StaffConnStaffRel.h"

void StaffConnStaffRel::Link(Staff* staff, ConnStaff* end) {
    AggregationRel::Link(staff, end);
}
void StaffConnStaffRel::Unlink(ConnStaff* end) {
    AggregationRel::Unlink(end);
}
Staff* StaffConnStaffRel::GetStaff(ConnStaff* end) {
    return Parent(end);
}
