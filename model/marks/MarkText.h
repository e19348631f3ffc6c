#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The anchor that ties a measure-staff text to a staff group. Record of 20 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkText {
public:
    virtual ~MarkText();

    Bot2T<MarkText, 48, 3> _measureStaffText; // 4: member: text (MeasureStaffTextMarkTextRel)
    Bot2T<MarkText, 49, 3> _staffGroup;       // 12: member: staff group (AllStaffMarkTextRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkText, _measureStaffText);
ROLE_MEMBER(MarkText, _staffGroup);

static_assert(sizeof(MarkText) == 20);
static_assert(offsetof(MarkText, _measureStaffText) == 4);
static_assert(offsetof(MarkText, _staffGroup) == 12);
