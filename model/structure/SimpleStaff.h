#pragma once

#include "model/structure/MultiStaff.h"
#include "model/structure/Staff.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An ordinary staff: a Staff and a staff entry at once. Record of 78 bytes, virtual-table words at 0, 38.
// Record only: the class's operations are not built yet.
class SimpleStaff : public Staff, public MultiStaff {
public:
    ~SimpleStaff() override;

    uint8_t _reserved66[12]; // 66: stored as they are
};

#pragma pack(pop)

static_assert(sizeof(SimpleStaff) == 78);
static_assert(offsetof(SimpleStaff, _reserved66) == 66);
