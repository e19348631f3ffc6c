/*
 * Forwards to the aggregation base with the beam symbol as parent; unlinking needs the attribute
 * alone, and an unlinked attribute yields null.
 */
#include "model/structure/relations/BeamSymbolAttributeRel.h"

void BeamSymbolAttributeRel::Link(BeamSymbol* holder, BeamSymbolAttribute* attribute) {
    AggregationRel::Link(holder, attribute);
}
void BeamSymbolAttributeRel::Unlink(BeamSymbol*, BeamSymbolAttribute* attribute) {
    AggregationRel::Unlink(attribute);
}
BeamSymbol* BeamSymbolAttributeRel::GetBeamSymbol(BeamSymbolAttribute* attribute) {
    return Parent(attribute);
}
