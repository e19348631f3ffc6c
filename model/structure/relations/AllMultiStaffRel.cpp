/*
 * Checks the arguments for null before handing them to the shared aggregation operations; the
 * number in each Check tells the failing call apart.
 */
#include "model/structure/relations/AllMultiStaffRel.h"

#include "platform/AssertFailed.h"

AllStaff* AllMultiStaffRel::NewAllStaff(const char* name, int32_t distance) {
    return new AllStaff(name, distance);
}

// A new entry becomes the group's last child.
void AllMultiStaffRel::Link(AllStaff* group, MultiStaff* staff) {
    Check(group && staff, "as && ms", "AllMultiStaffRel", 6);
    AggregationRel::Link(group, staff);
}
void AllMultiStaffRel::Unlink(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "AllMultiStaffRel", 10);
    AggregationRel::Unlink(staff);
}
AllStaff* AllMultiStaffRel::GetAllStaff(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "AllMultiStaffRel", 14);
    return Parent(staff);
}
