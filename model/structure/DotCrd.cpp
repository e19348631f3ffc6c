/*
 * Defines the destructor out of line with default member destruction.
 */
#include "model/structure/DotCrd.h"

DotCrd::~DotCrd() = default;
