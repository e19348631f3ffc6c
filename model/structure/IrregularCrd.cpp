/*
 * Keeps the given tuplet pointer in the command object; a null is taken without a check.
 */
#include "model/structure/IrregularCrd.h"

IrregularCrd::IrregularCrd(Irregular* irregular) : irregular(irregular) {}
