#pragma once

#include "store/PointerImplementation.h"

// The strategy of links between transient objects (rings, control points and
// their handle sets): following a null link is a consistency failure.
class InternalPointerCNTRL : public PointerImplementation {
public:
    constexpr InternalPointerCNTRL() = default;

    void Check(const void* pointer) override;
};
