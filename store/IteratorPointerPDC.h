#pragma once

#include "store/PointerImplementation.h"

// The strategy of cursor fields over pool relations: cursors live on the stack
// and are never part of an undo step, so nothing happens at their fields.
class IteratorPointerPDC : public PointerImplementation {
public:
    constexpr IteratorPointerPDC() = default;
};
