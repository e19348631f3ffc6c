/*
 * Keeps the symbols of a measure in a list whose order the caller decides: nothing here compares
 * positions.
 */
#include "model/structure/MeasureMeasureSymbolRel.h"

void MeasureMeasureSymbolRel::Link(Measure* measure, MeasureSymbol* symbol) {
    AggregationRel::Link(measure, symbol);
}
// The caller picks the neighbour, so choosing the wrong `after` leaves the symbols out of order
// without an error here.
void MeasureMeasureSymbolRel::InsertAfter(Measure* measure, MeasureSymbol* symbol, MeasureSymbol* after) {
    AggregationRel::InsertAfter(measure, symbol, after);
}
void MeasureMeasureSymbolRel::Unlink(MeasureSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
Measure* MeasureMeasureSymbolRel::GetMeasure(MeasureSymbol* symbol) {
    return Parent(symbol);
}
