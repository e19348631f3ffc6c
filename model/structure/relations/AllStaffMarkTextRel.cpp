/*
 * Passes linking, unlinking and the group lookup straight to the shared aggregation operations,
 * appending new marks last.
 */
#include "model/structure/relations/AllStaffMarkTextRel.h"

void AllStaffMarkTextRel::Link(AllStaff* group, MarkText* mark) {
    AggregationRel::Link(group, mark);
}
void AllStaffMarkTextRel::Unlink(MarkText* mark) {
    AggregationRel::Unlink(mark);
}
AllStaff* AllStaffMarkTextRel::GetAllStaff(MarkText* mark) {
    return Parent(mark);
}
