/*
 * Forwards typed calls to the private aggregation base. The two calls that take only a measure
 * check it for null first, since they have no system to work from.
 */
#include "model/structure/SystemMeasureRel.h"

#include "store/AssertFailed.h"

void SystemMeasureRel::Link(System* system, Measure* measure) {
    AggregationRel::Link(system, measure);
}
void SystemMeasureRel::InsertAfter(System* system, Measure* measure, Measure* after) {
    AggregationRel::InsertAfter(system, measure, after);
}
void SystemMeasureRel::Unlink(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 12);
    AggregationRel::Unlink(measure);
}
System* SystemMeasureRel::GetSystem(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 16);
    return Parent(measure);
}
