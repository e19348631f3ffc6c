#include "model/structure/relations/MeasureMeasureSymbolRel.h"

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/SymbolKeys.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/AssertFailed.h"

void MeasureMeasureSymbolRel::Link(Measure* measure, MeasureSymbol* symbol) {
    AggregationRel::Link(measure, symbol);
}
void MeasureMeasureSymbolRel::InsertAfter(Measure* measure, MeasureSymbol* symbol, MeasureSymbol* after) {
    AggregationRel::InsertAfter(measure, symbol, after);
}
void MeasureMeasureSymbolRel::Unlink(MeasureSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
Measure* MeasureMeasureSymbolRel::GetMeasure(MeasureSymbol* symbol) {
    return Parent(symbol);
}

// The new symbol is appended first and then moved in front of the first older symbol with a greater x; the
// cursor is started before the append, so its walk covers only the symbols that were there before.
void MeasureMeasureSymbolRel::Insert(GraphicPort* port, const MeasureCrd& coordinate, MeasureSymbol* symbol) {
    MeasureCrd measureCrd(coordinate);
    Measure* measure = measureCrd.GetMeasure();
    TypedCursor<RelationWalk<MeasureMeasureSymbolRel>> older(measure);
    AggregationRel::Link(measure, symbol);
    const int32_t key = SymbolKeys::MeasureSymbolX(symbol, port, measureCrd);
    MeasureSymbol* previous = nullptr;
    for (MeasureSymbol* current : older) {
        Check(current != symbol, "!meassym", "MeasureMeasureSymbolRel", __LINE__);
        if (SymbolKeys::MeasureSymbolX(current, port, measureCrd) > key) {
            AggregationRel::Unlink(symbol);
            AggregationRel::InsertAfter(measure, symbol, previous);
            return;
        }
        previous = current;
    }
}
