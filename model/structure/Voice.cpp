/*
 * Gives the virtual destructor of Voice its one out-of-line definition.
 */
#include "model/structure/Voice.h"

Voice::~Voice() = default;
