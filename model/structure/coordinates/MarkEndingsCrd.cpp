/*
 * Carries an ending anchor on a measure path and passes a null measure symbol to the base, whose
 * measure check therefore passes even when the measure is null.
 */
#include "model/structure/coordinates/MarkEndingsCrd.h"

MarkEndingsCrd::MarkEndingsCrd(Document* document, Page* page, System* system, Measure* measure,
                               MarkEndings* markEndings)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      MeasureSymbolCrd(document, page, system, measure, nullptr), markEndings(markEndings) {}

MarkEndingsCrd::MarkEndingsCrd(const MarkEndingsCrd& other)
    : MarkEndingsCrd(other.document, other.page, other.system, other.measure, other.markEndings) {
    // Brings over the measure symbol, which the delegated constructor has just set to null.
    AssignLevels(other);
}

MarkEndingsCrd MarkEndingsCrd::operator=(const MarkEndingsCrd& other) {
    AssignLevels(other);
    return *this;
}
