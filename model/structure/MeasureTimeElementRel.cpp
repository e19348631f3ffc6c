#include "model/structure/MeasureTimeElementRel.h"

void MeasureTimeElementRel::Unlink(Measure*, TimeElement* element) {
    SingleAggregationRel::Unlink(element);
}
