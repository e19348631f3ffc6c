/*
 * Passes the linking, unlinking and owner lookup of a chord symbol's chords to the shared
 * aggregation base.
 */
#include "model/structure/ChordSymbolChordRel.h"

void ChordSymbolChordRel::Append(ChordSymbol* chordSymbol, Chords* chord) {
    SingleAggregationRel::Link(chordSymbol, chord);
}
void ChordSymbolChordRel::Unlink(Chords* chord) {
    SingleAggregationRel::Unlink(chord);
}
ChordSymbol* ChordSymbolChordRel::GetChordSymbol(Chords* chord) {
    return Parent(chord);
}
