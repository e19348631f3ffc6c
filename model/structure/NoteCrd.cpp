/*
 * Defines the defaulted destructor, with no explicit cleanup of its own.
 */
#include "model/structure/NoteCrd.h"

NoteCrd::~NoteCrd() = default;
