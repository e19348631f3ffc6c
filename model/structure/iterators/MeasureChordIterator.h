#pragma once

#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/CompositeIterator.h"
#include "store/CursorWalk.h"

// The chords of a measure, reached through its chord symbols, as a plain stack
// object without virtual operations: the walk that finds the chord symbol of a
// chord. Start on a chord coordinate whose chord-symbol level is empty, then
// step with Next: after each step the coordinate names the chord symbol (also
// as the measure symbol) and the chord (also as the voice symbol). Measure
// symbols of other kinds are passed over.
class MeasureChordIterator {
public:
    MeasureChordIterator();
    MeasureChordIterator(const MeasureChordIterator&) = delete;
    MeasureChordIterator& operator=(const MeasureChordIterator&) = delete;
    ~MeasureChordIterator() = default;

    void Start(ChordCrd& crd);
    Chords* Next();

    // A range-for walks forwards with Next from where the walk stands.
    CursorWalk<MeasureChordIterator> begin() { return CursorWalk<MeasureChordIterator>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    MeasureSymbolIterator _outer;
    ChordSymbolChordIterator _inner;
    CompositeIterator<Measure, MeasureSymbol, ChordSymbol, Chords, MeasureSymbolCrd, ChordSymbolCrd, ChordCrd>
        _composite;
};
