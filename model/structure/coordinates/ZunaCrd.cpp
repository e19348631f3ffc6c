/*
 * Defines the virtual destructor that the whole coordinate family inherits.
 */
#include "model/structure/coordinates/ZunaCrd.h"

ZunaCrd::~ZunaCrd() = default;
