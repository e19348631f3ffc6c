#pragma once

#include "model/structure/coordinates/MeasureSymbolCrd.h"

// Coordinate of a chord symbol (the column of notes and rests at one time of
// a measure). A chord symbol is the measure symbol of its level: building the
// coordinate and SetChordSymbol write it into both levels, and a copy or an
// assignment carries the measure symbol only together with a chord symbol.
// A chord symbol without its measure is a consistency failure ("measure")
// when built or copied.
class ChordSymbolCrd : public MeasureSymbolCrd {
public:
    ChordSymbolCrd(Document* document, Page* page, System* system, Measure* measure,
                   ChordSymbol* chordSymbol);
    ChordSymbolCrd(const ChordSymbolCrd& other);
    ChordSymbolCrd operator=(const ChordSymbolCrd& other);

    ChordSymbol* GetChordSymbol() const { return chordSymbol; }
    operator ChordSymbol*() const { return chordSymbol; }
    ChordSymbol* SetChordSymbol(ChordSymbol* value);

    ChordSymbol* chordSymbol;

protected:
    void AssignLevels(const ChordSymbolCrd& other);
};
