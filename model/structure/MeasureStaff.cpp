/*
 * Defines the destructor, defaulted: it has no code to unlink symbols, voices, measure or document
 * staff.
 */
#include "model/structure/MeasureStaff.h"

MeasureStaff::~MeasureStaff() = default;
