/*
 * Gives the virtual destructor of System its one out-of-line definition.
 */
#include "model/structure/System.h"

System::~System() = default;
