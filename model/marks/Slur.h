#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;

#pragma pack(push, 2)

// A slur: four points, each in the frame of its own measure staff. Record of 72 bytes, virtual-table word at
// 0. Record only: the class's operations are not built yet.
class Slur {
public:
    virtual ~Slur();

    Top2T<Slur, 47, 3> _marks; // 4: owner: anchors (SlurMarkSlurRel)
    uint8_t _reserved8[4];     // 8
    MeasureStaff* _anchors[4]; // 12: frames of points 0..3
    int32_t _top;              // 28
    int32_t _bottom;           // 32
    int32_t _thickness;        // 36
    int32_t _points[8];        // 40: x and y of points 0..3
};

#pragma pack(pop)

ROLE_MEMBER(Slur, _marks);

static_assert(sizeof(Slur) == 72);
static_assert(offsetof(Slur, _marks) == 4);
static_assert(offsetof(Slur, _reserved8) == 8);
static_assert(offsetof(Slur, _anchors) == 12);
static_assert(offsetof(Slur, _top) == 28);
static_assert(offsetof(Slur, _bottom) == 32);
static_assert(offsetof(Slur, _thickness) == 36);
static_assert(offsetof(Slur, _points) == 40);
