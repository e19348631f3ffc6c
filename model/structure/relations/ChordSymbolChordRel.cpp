/*
 * Forwards to the aggregation base with the chord symbol as parent; a chord is unlinked by itself,
 * without naming its parent.
 */
#include "model/structure/relations/ChordSymbolChordRel.h"

void ChordSymbolChordRel::Append(ChordSymbol* chordSymbol, Chords* chord) {
    AggregationRel::Link(chordSymbol, chord);
}
void ChordSymbolChordRel::Unlink(Chords* chord) {
    AggregationRel::Unlink(chord);
}
ChordSymbol* ChordSymbolChordRel::GetChordSymbol(Chords* chord) {
    return Parent(chord);
}
