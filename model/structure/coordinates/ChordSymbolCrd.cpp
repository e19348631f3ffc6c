/*
 * Keeps the chord symbol and the measure symbol in step through building, copying, assigning and
 * setting. The constructor derives one from the other, while AssignLevels copies both.
 */
#include "model/structure/coordinates/ChordSymbolCrd.h"

#include "model/structure/document/ScoreKinds.h"
#include "platform/AssertFailed.h"

ChordSymbolCrd::ChordSymbolCrd(Document* document, Page* page, System* system, Measure* measure,
                               ChordSymbol* chordSymbol)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      MeasureSymbolCrd(document, page, system, measure, nullptr), chordSymbol(chordSymbol) {
    // The measure symbol starts null and is filled only here, so an empty coordinate, even one
    // without a measure, passes.
    if (this->chordSymbol) {
        measureSymbol = AsMeasureSymbol(this->chordSymbol);
        Check(this->measure != nullptr, "measure", "ChordSymbolCrd", 12);
    }
}

ChordSymbolCrd::ChordSymbolCrd(const ChordSymbolCrd& other)
    : ChordSymbolCrd(other.document, other.page, other.system, other.measure, other.chordSymbol) {
    AssignLevels(other);
}

ChordSymbolCrd ChordSymbolCrd::operator=(const ChordSymbolCrd& other) {
    AssignLevels(other);
    return *this;
}

// Writes both levels and leaves the path above them alone.
ChordSymbol* ChordSymbolCrd::SetChordSymbol(ChordSymbol* value) {
    measureSymbol = AsMeasureSymbol(value);
    return chordSymbol = value;
}

void ChordSymbolCrd::AssignLevels(const ChordSymbolCrd& other) {
    MeasureSymbolCrd::AssignLevels(other);
    chordSymbol = other.chordSymbol;
    // The source may hold a measure symbol without a chord symbol, and the base has just copied
    // it.
    if (!chordSymbol) measureSymbol = nullptr;
}
