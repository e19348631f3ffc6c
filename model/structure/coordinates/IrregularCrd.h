#pragma once

#include "model/structure/document/ScoreClasses.h"

// Holder of the tuplet that a tuplet mark belongs to. Not a path coordinate:
// no base, no virtual operation, one pointer. It has no setter: a holder with
// a tuplet is made by constructing one from the tuplet.
class IrregularCrd {
public:
    explicit IrregularCrd(Irregular* irregular);
    IrregularCrd(const IrregularCrd& other) = default;
    IrregularCrd& operator=(const IrregularCrd& other) = default;

    Irregular* GetIrregular() const { return irregular; }
    operator Irregular*() const { return irregular; }

    Irregular* irregular;
};
