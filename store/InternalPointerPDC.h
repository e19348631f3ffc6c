#pragma once

#include "store/PointerImplementation.h"

// The strategy of links between objects of a memory pool: before a link field
// is written, the current pool copies the block that holds it (once per edit
// step), so that every relation change falls under the one-level undo.
class InternalPointerPDC : public PointerImplementation {
public:
    constexpr InternalPointerPDC() = default;

    void WillWrite(void* field) override;
};
