#pragma once

#include "model/notes/BeamSymbol.h"
#include "model/notes/BeamSymbolAttribute.h"
#include "model/structure/relations/AggregationRel.h"

// The attributes of a stem or rest (relation 70): flags and beam markers. A single aggregation of kind 3;
// every link write passes the undo barrier.
class BeamSymbolAttributeRel
    : private SingleAggregationRel<BeamSymbol, Top2T<BeamSymbol, 70, 3>, BeamSymbolAttribute,
                                   Bot2T<BeamSymbolAttribute, 70, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(BeamSymbol* holder, BeamSymbolAttribute* attribute);
    // The holder is not used.
    static void Unlink(BeamSymbol*, BeamSymbolAttribute* attribute);
    // The holder of the attribute, null when it is unlinked.
    static BeamSymbol* GetBeamSymbol(BeamSymbolAttribute* attribute);
};
