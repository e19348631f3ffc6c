/*
 * Defines the virtual destructor of Deletion out of line, with default behaviour.
 */
#include "display/Deletion.h"

Deletion::~Deletion() = default;
