#include "model/structure/MeasureStaffMeasStaffSymRel.h"

void MeasureStaffMeasStaffSymRel::Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    AggregationRel::Link(measureStaff, symbol);
}
void MeasureStaffMeasStaffSymRel::Unlink(StaffMeasureSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
MeasureStaff* MeasureStaffMeasStaffSymRel::GetMeasureStaff(StaffMeasureSymbol* symbol) {
    return Parent(symbol);
}
