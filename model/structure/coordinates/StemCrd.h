#pragma once

#include "model/structure/coordinates/ChordSymbolCrd.h"

// Coordinate of a stem: the measure path, the chord symbol that holds the stem
// and the stem. Copying one whose stem is set and whose chord symbol is not is
// a consistency failure ("chordSymbol").
class StemCrd : public virtual ChordSymbolCrd {
public:
    StemCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
            Stem* stem);
    StemCrd(const StemCrd& other);
    StemCrd operator=(const StemCrd& other);

    Stem* GetStem() const { return stem; }
    operator Stem*() const { return stem; }
    Stem* SetStem(Stem* value) { return stem = value; }

    Stem* stem;

protected:
    void AssignLevels(const StemCrd& other) {
        ChordSymbolCrd::AssignLevels(other);
        stem = other.stem;
    }
};
