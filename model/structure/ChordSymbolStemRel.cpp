#include "model/structure/ChordSymbolStemRel.h"

void ChordSymbolStemRel::Append(ChordSymbol* chordSymbol, Stem* stem) {
    SingleAggregationRel::Link(chordSymbol, stem);
}
void ChordSymbolStemRel::Unlink(ChordSymbol*, Stem* stem) {
    SingleAggregationRel::Unlink(stem);
}
ChordSymbol* ChordSymbolStemRel::GetChordSymbol(Stem* stem) {
    return Parent(stem);
}
