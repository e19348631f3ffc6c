/*
 * Forwards attribute links to the aggregation base; Unlink ignores its holder argument, because
 * the attribute alone is enough to remove it.
 */
#include "model/structure/BeamSymbolAttributeRel.h"

void BeamSymbolAttributeRel::Link(BeamSymbol* holder, BeamSymbolAttribute* attribute) {
    SingleAggregationRel::Link(holder, attribute);
}
void BeamSymbolAttributeRel::Unlink(BeamSymbol*, BeamSymbolAttribute* attribute) {
    SingleAggregationRel::Unlink(attribute);
}
BeamSymbol* BeamSymbolAttributeRel::GetBeamSymbol(BeamSymbolAttribute* attribute) {
    return Parent(attribute);
}
