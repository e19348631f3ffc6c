#pragma once

#include "model/structure/document/ScoreClasses.h"

// Holder of a repeat ending, used by the insertion of repeat endings. Not a
// path coordinate: no base, no virtual operation, one pointer.
class EndingsCrd {
public:
    explicit EndingsCrd(Endings* endings);

    Endings* GetEndings() const { return endings; }
    operator Endings*() const { return endings; }
    Endings* SetEndings(Endings* value) { return endings = value; }

    Endings* endings;
};
