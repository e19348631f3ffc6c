/*
 * Builds the holder with no coda; SetCoda fills it later.
 */
#include "model/structure/coordinates/CodaCrd.h"

CodaCrd::CodaCrd() : coda(nullptr) {}
