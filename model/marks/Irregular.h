#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A tuplet. Record of 42 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Irregular {
public:
    virtual ~Irregular();

    Top2T<Irregular, 38, 3> _marks; // 4: owner: marks (MarkIrregIrregRel)
    int32_t _startOffsetX;          // 8
    int32_t _startOffsetY;          // 12
    int32_t _endOffsetX;            // 16
    int32_t _endOffsetY;            // 20
    int32_t _leftHook;              // 24
    int32_t _rightHook;             // 28
    int32_t _thickness;             // 32
    int16_t _n;                     // 36: grouped notes
    int16_t _m;                     // 38: written notes
    uint8_t _hidden;                // 40
    uint8_t _reserved41;            // 41
};

#pragma pack(pop)

ROLE_MEMBER(Irregular, _marks);

static_assert(sizeof(Irregular) == 42);
static_assert(offsetof(Irregular, _marks) == 4);
static_assert(offsetof(Irregular, _startOffsetX) == 8);
static_assert(offsetof(Irregular, _startOffsetY) == 12);
static_assert(offsetof(Irregular, _endOffsetX) == 16);
static_assert(offsetof(Irregular, _endOffsetY) == 20);
static_assert(offsetof(Irregular, _leftHook) == 24);
static_assert(offsetof(Irregular, _rightHook) == 28);
static_assert(offsetof(Irregular, _thickness) == 32);
static_assert(offsetof(Irregular, _n) == 36);
static_assert(offsetof(Irregular, _m) == 38);
static_assert(offsetof(Irregular, _hidden) == 40);
static_assert(offsetof(Irregular, _reserved41) == 41);
