#pragma once

#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/relations/AggregationRel.h"

class Measure;

// The stems of a chord symbol (relation 33). A single aggregation of kind 3; every link write passes the undo
// barrier.
class ChordSymbolStemRel : private SingleAggregationRel<ChordSymbol, Top2T<ChordSymbol, 33, 3>, Stem,
                                                        RoleAt<Stem, Bot2<3>, offsetof(Stem, _chordSymbol)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::FirstChild;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Append(ChordSymbol* chordSymbol, Stem* stem);
    // The chordSymbol is not used.
    static void Unlink(ChordSymbol*, Stem* stem);
    // The chordSymbol of the stem, null when it is unlinked.
    static ChordSymbol* GetChordSymbol(Stem* stem);
    // The chord symbol of the measure that holds the stem, by walking the measure's symbols and their
    // stems; a stem that no chord symbol of the measure holds is a consistency failure ("0").
    static ChordSymbol* FindChordSymbol(Measure* measure, Stem* stem);
};
