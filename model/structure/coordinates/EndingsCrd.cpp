/*
 * Stores the given ending as it is, null included.
 */
#include "model/structure/coordinates/EndingsCrd.h"

EndingsCrd::EndingsCrd(Endings* endings) : endings(endings) {}
