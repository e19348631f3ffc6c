/*
 * Starts a coordinate at the tie value it is given.
 */
#include "model/structure/TieValueCrd.h"

TieValueCrd::TieValueCrd(TieValue* tieValue) : tieValue(tieValue) {}
