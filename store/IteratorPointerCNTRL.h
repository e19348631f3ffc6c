#pragma once

#include "store/PointerImplementation.h"

// The strategy of cursor fields over transient rings and aggregations: a
// cursor that follows a null pointer is a consistency failure.
class IteratorPointerCNTRL : public PointerImplementation {
public:
    constexpr IteratorPointerCNTRL() = default;

    void Check(const void* pointer) override;
};
