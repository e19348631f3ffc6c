/*
 * Gives the overriding destructor of AccidentCrd its one out-of-line definition.
 */
#include "model/structure/coordinates/AccidentCrd.h"

AccidentCrd::~AccidentCrd() = default;
