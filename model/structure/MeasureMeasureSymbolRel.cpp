#include "model/structure/MeasureMeasureSymbolRel.h"

void MeasureMeasureSymbolRel::Link(Measure* measure, MeasureSymbol* symbol) {
    SingleAggregationRel::Link(measure, symbol);
}
void MeasureMeasureSymbolRel::InsertAfter(Measure* measure, MeasureSymbol* symbol, MeasureSymbol* after) {
    SingleAggregationRel::InsertAfter(measure, symbol, after);
}
void MeasureMeasureSymbolRel::Unlink(MeasureSymbol* symbol) {
    SingleAggregationRel::Unlink(symbol);
}
Measure* MeasureMeasureSymbolRel::GetMeasure(MeasureSymbol* symbol) {
    return Parent(symbol);
}
