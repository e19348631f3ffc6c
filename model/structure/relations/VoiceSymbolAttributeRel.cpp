/*
 * Gives the private aggregation base a typed front: attributes are linked by symbol, but unlinked
 * and looked up from the attribute alone.
 */
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

void VoiceSymbolAttributeRel::Link(VoiceSymbol* symbol, VoiceSymbolAttribute* attribute) {
    AggregationRel::Link(symbol, attribute);
}
void VoiceSymbolAttributeRel::Unlink(VoiceSymbolAttribute* attribute) {
    AggregationRel::Unlink(attribute);
}
VoiceSymbol* VoiceSymbolAttributeRel::GetVoiceSymbol(VoiceSymbolAttribute* attribute) {
    return Parent(attribute);
}
