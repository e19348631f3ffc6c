#pragma once

#include "model/notes/DrawPatch.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An entry of a system's staff list that belongs to a staff group; the part of
// a SimpleStaff at 38 and of a StaffCustom at 0. Never made alone. Record of 28 bytes, virtual-table word at
// 0. Record only: the class's operations are not built yet.
class MultiStaff : public DrawPatch {
public:
    ~MultiStaff() override;

    Bot<3> _system;                     // 4: member: system (SystemStaffRel)
    BotT<MultiStaff, 4, 3> _staffGroup; // 16: member: staff group (AllMultiStaffRel)
};

#pragma pack(pop)

ROLE_MEMBER(MultiStaff, _staffGroup);

static_assert(sizeof(MultiStaff) == 28);
static_assert(offsetof(MultiStaff, _system) == 4);
static_assert(offsetof(MultiStaff, _staffGroup) == 16);
