/*
 * Defines the defaulted destructor; cleanup is left to the members and bases.
 */
#include "model/structure/MordenteCrd.h"

MordenteCrd::~MordenteCrd() = default;
