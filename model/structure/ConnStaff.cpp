/*
 * Defines the virtual destructor out of line with default member destruction.
 */
#include "model/structure/ConnStaff.h"

ConnStaff::~ConnStaff() = default;
