#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the symbols standing on a measure staff. Record of 20 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class StaffMeasureSymbol : public DrawPatch {
public:
    ~StaffMeasureSymbol() override;

    Bot2T<StaffMeasureSymbol, 17, 3> _measureStaff; // 4: member: measure staff (MeasureStaffMeasStaffSymRel)
    uint8_t _reserved12[8];                         // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(StaffMeasureSymbol, _measureStaff);

static_assert(sizeof(StaffMeasureSymbol) == 20);
static_assert(offsetof(StaffMeasureSymbol, _measureStaff) == 4);
static_assert(offsetof(StaffMeasureSymbol, _reserved12) == 12);
