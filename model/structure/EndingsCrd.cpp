/*
 * Keeps the given endings pointer in the command object, unchecked, so null is stored as it is.
 */
#include "model/structure/EndingsCrd.h"

EndingsCrd::EndingsCrd(Endings* endings) : endings(endings) {}
