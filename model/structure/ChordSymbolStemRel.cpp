/*
 * Forwards a chord symbol's stem links to the aggregation base; Unlink works from the stem alone.
 */
#include "model/structure/ChordSymbolStemRel.h"

void ChordSymbolStemRel::Append(ChordSymbol* chordSymbol, Stem* stem) {
    AggregationRel::Link(chordSymbol, stem);
}
void ChordSymbolStemRel::Unlink(ChordSymbol*, Stem* stem) {
    AggregationRel::Unlink(stem);
}
ChordSymbol* ChordSymbolStemRel::GetChordSymbol(Stem* stem) {
    return Parent(stem);
}
