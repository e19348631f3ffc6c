/*
 * Forwards to the private aggregation base; nothing here inserts between sub-staves, so they have
 * to be linked from the top down.
 */
#include "model/structure/relations/StaffCustomStaffBotRel.h"

void StaffCustomStaffBotRel::Link(StaffCustom* custom, StaffBot* subStaff) {
    AggregationRel::Link(custom, subStaff);
}
void StaffCustomStaffBotRel::Unlink(StaffBot* subStaff) {
    AggregationRel::Unlink(subStaff);
}
StaffCustom* StaffCustomStaffBotRel::GetStaffCustom(StaffBot* subStaff) {
    return Parent(subStaff);
}
