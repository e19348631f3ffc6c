/*
 * Builds and copies the path down to a measure symbol, with the measure check in the path
 * constructor alone. The copy constructor therefore lists its bases itself, since delegating would
 * run that check.
 */
#include "model/structure/coordinates/MeasureSymbolCrd.h"

#include "platform/AssertFailed.h"

MeasureSymbolCrd::MeasureSymbolCrd(Document* document, Page* page, System* system, Measure* measure,
                                   MeasureSymbol* measureSymbol)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      measureSymbol(measureSymbol) {
    // A null symbol passes with or without a measure, which lets derived coordinates leave this
    // level empty.
    Check(!this->measureSymbol || this->measure, "measure", "MeasureSymbolCrd", 9);
}

// The copy runs the checks of the upper levels only, not the measure check.
MeasureSymbolCrd::MeasureSymbolCrd(const MeasureSymbolCrd& other)
    : DocCrd(other.document), SystemCrd(other.document, other.page, other.system),
      MeasureCrd(other.document, other.page, other.system, other.measure),
      measureSymbol(other.measureSymbol) {}

MeasureSymbolCrd MeasureSymbolCrd::operator=(const MeasureSymbolCrd& other) {
    AssignLevels(other);
    return *this;
}
