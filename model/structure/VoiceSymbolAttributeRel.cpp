/*
 * Passes typed calls straight to the single-aggregation base; the attribute alone is enough to
 * unlink it or to find its symbol.
 */
#include "model/structure/VoiceSymbolAttributeRel.h"

void VoiceSymbolAttributeRel::Link(VoiceSymbol* symbol, VoiceSymbolAttribute* attribute) {
    SingleAggregationRel::Link(symbol, attribute);
}
void VoiceSymbolAttributeRel::Unlink(VoiceSymbolAttribute* attribute) {
    SingleAggregationRel::Unlink(attribute);
}
VoiceSymbol* VoiceSymbolAttributeRel::GetVoiceSymbol(VoiceSymbolAttribute* attribute) {
    return Parent(attribute);
}
