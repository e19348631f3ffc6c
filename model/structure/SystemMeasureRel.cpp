#include "model/structure/SystemMeasureRel.h"

#include "store/AssertFailed.h"

void SystemMeasureRel::Link(System* system, Measure* measure) {
    DoubleAggregationRel::Link(system, measure);
}
void SystemMeasureRel::InsertAfter(System* system, Measure* measure, Measure* after) {
    DoubleAggregationRel::InsertAfter(system, measure, after);
}
void SystemMeasureRel::Unlink(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 12);
    DoubleAggregationRel::Unlink(measure);
}
System* SystemMeasureRel::GetSystem(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 16);
    return Parent(measure);
}
