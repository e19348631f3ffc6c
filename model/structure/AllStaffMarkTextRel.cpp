/*
 * Passes linking, unlinking and owner lookup for a staff group's text anchors to the shared
 * aggregation base.
 */
#include "model/structure/AllStaffMarkTextRel.h"

void AllStaffMarkTextRel::Link(AllStaff* group, MarkText* mark) {
    SingleAggregationRel::Link(group, mark);
}
void AllStaffMarkTextRel::Unlink(MarkText* mark) {
    SingleAggregationRel::Unlink(mark);
}
AllStaff* AllStaffMarkTextRel::GetAllStaff(MarkText* mark) {
    return Parent(mark);
}
