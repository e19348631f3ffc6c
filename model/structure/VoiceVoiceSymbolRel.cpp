#include "model/structure/VoiceVoiceSymbolRel.h"

void VoiceVoiceSymbolRel::Link(Voice* voice, VoiceSymbol* symbol) {
    SingleAggregationRel::Link(voice, symbol);
}
void VoiceVoiceSymbolRel::LinkAfter(Voice* voice, VoiceSymbol* symbol, VoiceSymbol* after) {
    SingleAggregationRel::InsertAfter(voice, symbol, after);
}
void VoiceVoiceSymbolRel::Unlink(VoiceSymbol* symbol) {
    SingleAggregationRel::Unlink(symbol);
}
Voice* VoiceVoiceSymbolRel::par(VoiceSymbol* symbol) {
    return Parent(symbol);
}
