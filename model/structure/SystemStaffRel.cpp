/*
 * Forwards typed calls to the private aggregation base after checking their pointers. Unlinking
 * and the parent lookup need the entry alone, as its link leads to the system.
 */
#include "model/structure/SystemStaffRel.h"

#include "store/AssertFailed.h"

void SystemStaffRel::Link(System* system, MultiStaff* staff) {
    Check(system && staff, "s && ms", "SystemStaffRel", 6);
    AggregationRel::Link(system, staff);
}
void SystemStaffRel::Unlink(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "SystemStaffRel", 10);
    AggregationRel::Unlink(staff);
}
System* SystemStaffRel::GetSystem(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "SystemStaffRel", 14);
    return Parent(staff);
}
