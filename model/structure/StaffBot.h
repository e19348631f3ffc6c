#pragma once

#include "model/structure/Staff.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A sub-staff of a custom staff group. Record of 58 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class StaffBot : public Staff {
public:
    ~StaffBot() override;

    BotT<StaffBot, 5, 3> _staffCustom; // 38: member: custom staff (StaffCustomStaffBotRel)
    uint8_t _reserved50[8];            // 50: stored as they are
};

#pragma pack(pop)

ROLE_MEMBER(StaffBot, _staffCustom);

static_assert(sizeof(StaffBot) == 58);
static_assert(offsetof(StaffBot, _staffCustom) == 38);
static_assert(offsetof(StaffBot, _reserved50) == 50);
