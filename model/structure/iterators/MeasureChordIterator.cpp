/*
 * Forwards to a composite over the class's own two iterators; Next before Start fails its check.
 */
#include "model/structure/iterators/MeasureChordIterator.h"

MeasureChordIterator::MeasureChordIterator() : _composite(&_outer, &_inner) {}

void MeasureChordIterator::Start(ChordCrd& crd) {
    _composite.Start(crd);
}

Chords* MeasureChordIterator::Next() {
    return _composite.Next();
}
