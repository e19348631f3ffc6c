/*
 * Builds, copies and assigns the path down to a measure; a measure without a system is not tested
 * at this level.
 */
#include "model/structure/coordinates/MeasureCrd.h"

MeasureCrd::MeasureCrd(Document* document, Page* page, System* system, Measure* measure)
    : DocCrd(document), SystemCrd(document, page, system), measure(measure) {}

MeasureCrd::MeasureCrd(const MeasureCrd& other)
    : MeasureCrd(other.document, other.page, other.system, other.measure) {}

MeasureCrd MeasureCrd::operator=(const MeasureCrd& other) {
    AssignLevels(other);
    return *this;
}
