#pragma once

#include "model/structure/document/ScoreClasses.h"

// Holder of the tie that a tie mark belongs to. Not a path coordinate: no
// base, no virtual operation, one pointer. A tie-mark coordinate carries it
// beside its path.
class TieValueCrd {
public:
    explicit TieValueCrd(TieValue* tieValue);
    TieValueCrd(const TieValueCrd& other) = default;
    TieValueCrd& operator=(const TieValueCrd& other) = default;

    TieValue* GetTieValue() const { return tieValue; }
    operator TieValue*() const { return tieValue; }
    TieValue* SetTieValue(TieValue* value) { return tieValue = value; }

    TieValue* tieValue;
};
