#pragma once

#include "model/structure/document/ScoreClasses.h"

// Holder of a coda sign, used by the coda drag tool. Not a path coordinate:
// no base, no virtual operation, one pointer, null when built.
class CodaCrd {
public:
    CodaCrd();

    Coda* GetCoda() const { return coda; }
    operator Coda*() const { return coda; }
    Coda* SetCoda(Coda* value) { return coda = value; }

    Coda* coda;
};
