#pragma once

#include "model/notes/Claf.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A clef change inside a measure. Record of 38 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MovingClaf : public Claf {
public:
    ~MovingClaf() override;

    int32_t _size; // 34: percent
};

#pragma pack(pop)

static_assert(sizeof(MovingClaf) == 38);
static_assert(offsetof(MovingClaf, _size) == 34);
