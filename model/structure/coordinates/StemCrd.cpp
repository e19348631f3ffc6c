/*
 * Leaves the pairing of stem and chord symbol untested on building, and tests it on copying.
 */
#include "model/structure/coordinates/StemCrd.h"

#include "platform/AssertFailed.h"

StemCrd::StemCrd(Document* document, Page* page, System* system, Measure* measure, ChordSymbol* chordSymbol,
                 Stem* stem)
    : DocCrd(document), SystemCrd(document, page, system), MeasureCrd(document, page, system, measure),
      ChordSymbolCrd(document, page, system, measure, chordSymbol), stem(stem) {}

StemCrd::StemCrd(const StemCrd& other)
    : StemCrd(other.document, other.page, other.system, other.measure, other.chordSymbol, other.stem) {
    AssignLevels(other);
    // A set stem with a null chordSymbol fails; a null stem passes with either.
    Check(!stem || chordSymbol, "chordSymbol", "StemCrd", 13);
}

StemCrd StemCrd::operator=(const StemCrd& other) {
    AssignLevels(other);
    // Returning by value runs the copy constructor's check, after the target has taken its new
    // levels.
    return *this;
}
