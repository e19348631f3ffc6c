/*
 * Defines the defaulted destructor outside the class body.
 */
#include "model/structure/coordinates/MordenteCrd.h"

MordenteCrd::~MordenteCrd() = default;
