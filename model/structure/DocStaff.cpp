/*
 * Defines the virtual destructor out of line with default member destruction.
 */
#include "model/structure/DocStaff.h"

DocStaff::~DocStaff() = default;
