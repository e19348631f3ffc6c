#pragma once

#include "model/notes/MeasureSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/AggregationRel.h"

class GraphicPort;
class MeasureCrd;

// The measure symbols of a measure (relation 31): chord symbols, codas, tempo marks, ending anchors. A single
// aggregation of kind 3; every link write passes the undo barrier. Insert keeps them by horizontal position
// (MeasureSymbol::GetX, read through SymbolKeys).
class MeasureMeasureSymbolRel
    : private SingleAggregationRel<Measure, RoleAt<Measure, Top2<3>, offsetof(Measure, _measureSymbols)>,
                                   MeasureSymbol, Bot2T<MeasureSymbol, 31, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Measure* measure, MeasureSymbol* symbol);
    // `after` null: the symbol becomes the first.
    static void InsertAfter(Measure* measure, MeasureSymbol* symbol, MeasureSymbol* after);
    // Inserts the unlinked symbol into the measure that the coordinate names, before the first symbol whose
    // x is greater, so after every symbol of equal x; each x is GetX (port, a copy of the coordinate).
    static void Insert(GraphicPort* port, const MeasureCrd& coordinate, MeasureSymbol* symbol);
    // The same for a caller that inserts symbols in x order: the walk starts after `from`, a symbol of the
    // measure that every symbol before it does not exceed in x (the one it inserted last, while no symbol's x
    // changed). A `from` of another measure or of a greater x than the symbol's is ignored.
    static void InsertFrom(GraphicPort* port, const MeasureCrd& coordinate, MeasureSymbol* symbol,
                           MeasureSymbol* from);
    static void Unlink(MeasureSymbol* symbol);
    // The measure of the symbol, null when it is unlinked.
    static Measure* GetMeasure(MeasureSymbol* symbol);

private:
    // The symbol after it in the ring (the first after the last).
    static MeasureSymbol* NextInRing(MeasureSymbol* symbol);
};
