/*
 * Stores the given pointer without testing it, null included.
 */
#include "model/structure/coordinates/IrregularCrd.h"

IrregularCrd::IrregularCrd(Irregular* irregular) : irregular(irregular) {}
