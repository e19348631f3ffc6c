/*
 * Takes a time element out of its measure, found through the element's own links.
 */
#include "model/structure/MeasureTimeElementRel.h"

void MeasureTimeElementRel::Unlink(Measure*, TimeElement* element) {
    AggregationRel::Unlink(element);
}
