/*
 * Defines the measure's destructor; being defaulted, it leaves teardown to the members and the
 * DrawPatch base.
 */
#include "model/structure/Measure.h"

Measure::~Measure() = default;
