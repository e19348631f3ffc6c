/*
 * Stores the given tie pointer as it is, null included.
 */
#include "model/structure/coordinates/TieValueCrd.h"

TieValueCrd::TieValueCrd(TieValue* tieValue) : tieValue(tieValue) {}
