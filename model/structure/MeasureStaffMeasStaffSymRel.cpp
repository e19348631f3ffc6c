#include "model/structure/MeasureStaffMeasStaffSymRel.h"

void MeasureStaffMeasStaffSymRel::Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    SingleAggregationRel::Link(measureStaff, symbol);
}
void MeasureStaffMeasStaffSymRel::Unlink(StaffMeasureSymbol* symbol) {
    SingleAggregationRel::Unlink(symbol);
}
MeasureStaff* MeasureStaffMeasStaffSymRel::GetMeasureStaff(StaffMeasureSymbol* symbol) {
    return Parent(symbol);
}
