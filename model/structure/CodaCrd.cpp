/*
 * Constructs the object with a null coda, so it must be set before use.
 */
#include "model/structure/CodaCrd.h"

CodaCrd::CodaCrd() : coda(nullptr) {}
