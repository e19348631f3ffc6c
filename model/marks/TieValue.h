#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A tie between two notes. Record of 50 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class TieValue {
public:
    virtual ~TieValue();

    Top2T<TieValue, 36, 3> _marks; // 4: owner: marks (TieValueMarkValueRel)
    uint8_t _reserved8[4];         // 8
    int32_t _top;                  // 12
    int32_t _bottom;               // 16
    int32_t _startX;               // 20
    int32_t _startHeight;          // 24
    int32_t _curveX;               // 28
    int32_t _curvature;            // 32
    int32_t _endX;                 // 36
    int32_t _endHeight;            // 40
    int32_t _thickness;            // 44
    uint8_t _direction;            // 48: 0 automatic, 1 above, 2 below
    uint8_t _reserved49;           // 49
};

#pragma pack(pop)

ROLE_MEMBER(TieValue, _marks);

static_assert(sizeof(TieValue) == 50);
static_assert(offsetof(TieValue, _marks) == 4);
static_assert(offsetof(TieValue, _reserved8) == 8);
static_assert(offsetof(TieValue, _top) == 12);
static_assert(offsetof(TieValue, _bottom) == 16);
static_assert(offsetof(TieValue, _startX) == 20);
static_assert(offsetof(TieValue, _startHeight) == 24);
static_assert(offsetof(TieValue, _curveX) == 28);
static_assert(offsetof(TieValue, _curvature) == 32);
static_assert(offsetof(TieValue, _endX) == 36);
static_assert(offsetof(TieValue, _endHeight) == 40);
static_assert(offsetof(TieValue, _thickness) == 44);
static_assert(offsetof(TieValue, _direction) == 48);
static_assert(offsetof(TieValue, _reserved49) == 49);
