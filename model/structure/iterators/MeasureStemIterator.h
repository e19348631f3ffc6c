#pragma once

#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/NamedComposite.h"

// The stems of a measure, reached through its chord symbols: the measure
// symbols of other kinds (codas, ending anchors) hold no stems and are passed
// over. After each step the coordinate names the chord symbol (also as the
// measure symbol) and the stem.
class MeasureStemIterator : public NamedComposite<MeasureSymbolIterator, ChordSymbolStemIterator> {
public:
    // Unstarted: Start or StartAt comes before the first step.
    MeasureStemIterator() = default;
    // Ready to step at once over the stems of the measure that crd names; crd
    // is kept and written by the steps. Its chord-symbol and stem levels must
    // be empty, so that the walk starts before the measure's first symbol.
    explicit MeasureStemIterator(StemCrd& crd);
};
