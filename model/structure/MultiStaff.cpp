/*
 * Defines the defaulted destructor, which has no code for leaving the system or staff group.
 */
#include "model/structure/MultiStaff.h"

MultiStaff::~MultiStaff() = default;
