/*
 * Passes typed calls straight to the aggregation base. Time order rests on the `after` that
 * callers give LinkAfter, as nothing here compares times.
 */
#include "model/structure/VoiceVoiceSymbolRel.h"

void VoiceVoiceSymbolRel::Link(Voice* voice, VoiceSymbol* symbol) {
    AggregationRel::Link(voice, symbol);
}
void VoiceVoiceSymbolRel::LinkAfter(Voice* voice, VoiceSymbol* symbol, VoiceSymbol* after) {
    AggregationRel::InsertAfter(voice, symbol, after);
}
void VoiceVoiceSymbolRel::Unlink(VoiceSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
Voice* VoiceVoiceSymbolRel::par(VoiceSymbol* symbol) {
    return Parent(symbol);
}
