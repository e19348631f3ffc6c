/*
 * Defines the defaulted destructor, which has no code to detach connection ends.
 */
#include "model/structure/Staff.h"

Staff::~Staff() = default;
