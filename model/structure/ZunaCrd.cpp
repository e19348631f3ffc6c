/*
 * Gives the destructor of ZunaCrd its one out-of-line definition.
 */
#include "model/structure/ZunaCrd.h"

ZunaCrd::~ZunaCrd() = default;
