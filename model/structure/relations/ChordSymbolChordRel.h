#pragma once

#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/structure/relations/AggregationRel.h"

// The chords of a chord symbol. A single aggregation of kind 3; every link write passes the undo barrier.
class ChordSymbolChordRel
    : private SingleAggregationRel<ChordSymbol, RoleAt<ChordSymbol, Top2<3>, offsetof(ChordSymbol, _chords)>,
                                   Chords, RoleAt<Chords, Bot2<3>, offsetof(Chords, _chordSymbol)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(ChordSymbol* chordSymbol, Chords* chord);
    static void Unlink(Chords* chord);
    // The chordSymbol of the chord, null when it is unlinked.
    static ChordSymbol* GetChordSymbol(Chords* chord);
};
