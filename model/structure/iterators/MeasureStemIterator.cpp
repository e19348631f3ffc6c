/*
 * Starts a stem walk on the coordinate's measure, checking that the lower levels are empty.
 */
#include "model/structure/iterators/MeasureStemIterator.h"

#include "platform/AssertFailed.h"

MeasureStemIterator::MeasureStemIterator(StemCrd& crd) : NamedComposite(CrdLevel<Measure>::Get(crd), crd) {
    const ChordSymbolCrd& chordSymbolPart = crd;
    // A chord symbol left set would make Step use the inner iterator unstarted.
    Check(!static_cast<ChordSymbol*>(chordSymbolPart), "!(ChordSymbol*)ChordSymbolPar(*_sc)",
          "MeasureStemIterator", 19);
    Check(!static_cast<Stem*>(crd), "!(Stem*)(*_sc)", "MeasureStemIterator", 20);
}
