/*
 * Forwards linking to the aggregation base and offers two ways from a stem to its chord symbol:
 * GetChordSymbol reads the stem's own link, while FindChordSymbol searches down from a measure.
 */
#include "model/structure/relations/ChordSymbolStemRel.h"

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/AssertFailed.h"

void ChordSymbolStemRel::Append(ChordSymbol* chordSymbol, Stem* stem) {
    AggregationRel::Link(chordSymbol, stem);
}
void ChordSymbolStemRel::Unlink(ChordSymbol*, Stem* stem) {
    AggregationRel::Unlink(stem);
}
ChordSymbol* ChordSymbolStemRel::GetChordSymbol(Stem* stem) {
    return Parent(stem);
}

ChordSymbol* ChordSymbolStemRel::FindChordSymbol(Measure* measure, Stem* stem) {
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
        // The measure's list mixes symbol types; the cast gives null for the others, which are
        // passed over.
        if (!chordSymbol) continue;
        for (Stem* held : Children<ChordSymbolStemRel>(chordSymbol))
            if (held == stem) return chordSymbol;
    }
    Check(false, "0", "ChordSymbolStemRel", __LINE__);
    return nullptr;
}
