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
// walk covers only the symbols that were there before, and the appended symbol's predecessor is the old last
// symbol, so that moving it walks no ring.
void MeasureMeasureSymbolRel::Insert(GraphicPort* port, const MeasureCrd& coordinate, MeasureSymbol* symbol) {
    InsertFrom(port, coordinate, symbol, nullptr);
}

void MeasureMeasureSymbolRel::InsertFrom(GraphicPort* port, const MeasureCrd& coordinate,
                                         MeasureSymbol* symbol, MeasureSymbol* from) {
    MeasureCrd measureCrd(coordinate);
    Measure* measure = measureCrd.GetMeasure();
    MeasureSymbol* oldLast = LastChild(measure);
    AggregationRel::Link(measure, symbol);
    const int32_t key = SymbolKeys::MeasureSymbolX(symbol, port, measureCrd);
    if (!oldLast) return;
    // A start that is no older symbol of the measure at an x not greater than the key walks from the first.
    if (from && (from == symbol || Parent(from) != measure ||
                 SymbolKeys::MeasureSymbolX(from, port, measureCrd) > key))
        from = nullptr;
    MeasureSymbol* previous = from;
    for (MeasureSymbol* current = from ? NextInRing(from) : FirstChild(measure); current != symbol;
         current = NextInRing(current)) {
        if (SymbolKeys::MeasureSymbolX(current, port, measureCrd) > key) {
            AggregationRel::UnlinkAfter(symbol, oldLast);
            AggregationRel::InsertAfter(measure, symbol, previous);
            return;
        }
        previous = current;
    }
}

MeasureSymbol* MeasureMeasureSymbolRel::NextInRing(MeasureSymbol* symbol) {
    return Member::ObjectOf(Member::PartOf(symbol)->Next());
}
