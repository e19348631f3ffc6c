#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class GenericText;

#pragma pack(push, 2)

// A text attached to one staff in one measure, owner of its anchors. Record of 36 bytes, virtual-table word
// at 0. Record only: the class's operations are not built yet.
class MeasureStaffText : public StaffMeasureSymbol {
public:
    ~MeasureStaffText() override;

    Top2T<MeasureStaffText, 48, 3> _marks; // 20: owner: anchors (MeasureStaffTextMarkTextRel)
    GenericText* _text;                    // 24: owned
    int32_t _x;                            // 28
    int32_t _y;                            // 32
};

#pragma pack(pop)

ROLE_MEMBER(MeasureStaffText, _marks);

static_assert(sizeof(MeasureStaffText) == 36);
static_assert(offsetof(MeasureStaffText, _marks) == 20);
static_assert(offsetof(MeasureStaffText, _text) == 24);
static_assert(offsetof(MeasureStaffText, _x) == 28);
static_assert(offsetof(MeasureStaffText, _y) == 32);
