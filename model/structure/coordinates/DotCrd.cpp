/*
 * Defines the defaulted destructor outside the class body.
 */
#include "model/structure/coordinates/DotCrd.h"

DotCrd::~DotCrd() = default;
