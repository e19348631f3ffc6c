/*
 * Defines the coordinate's destructor, which releases nothing, the plainNote pointer included.
 */
#include "model/structure/coordinates/NoteCrd.h"

NoteCrd::~NoteCrd() = default;
