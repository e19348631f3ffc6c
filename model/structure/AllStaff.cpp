/*
 * Defines the group's virtual destructor out of line, with default behaviour.
 */
#include "model/structure/AllStaff.h"

AllStaff::~AllStaff() = default;
