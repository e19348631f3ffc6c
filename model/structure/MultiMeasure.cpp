/*
 * Defines the defaulted destructor; the added count needs no cleanup beyond Measure's.
 */
#include "model/structure/MultiMeasure.h"

MultiMeasure::~MultiMeasure() = default;
