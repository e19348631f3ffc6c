#pragma once

#include "model/structure/MultiStaff.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A staff entry made of several sub-staves stacked with a gap. Record of 44 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class StaffCustom : public MultiStaff {
public:
    ~StaffCustom() override;

    uint8_t _dummy5[8];                 // 28: the empty dummy5 part; stored as they are
    TopT<StaffCustom, 5, 3> _subStaves; // 36: owner: sub-staves (StaffCustomStaffBotRel)
    int16_t _staffCount;                // 40
    uint8_t _reserved42[2];             // 42: stored as they are
};

#pragma pack(pop)

ROLE_MEMBER(StaffCustom, _subStaves);

static_assert(sizeof(StaffCustom) == 44);
static_assert(offsetof(StaffCustom, _dummy5) == 28);
static_assert(offsetof(StaffCustom, _subStaves) == 36);
static_assert(offsetof(StaffCustom, _staffCount) == 40);
static_assert(offsetof(StaffCustom, _reserved42) == 42);
