/*
 * Defines the destructor out of line with the default member-by-member destruction.
 */
#include "model/structure/AccidentCrd.h"

AccidentCrd::~AccidentCrd() = default;
