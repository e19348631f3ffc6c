#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A trill line. Record of 36 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Trillo {
public:
    virtual ~Trillo();

    Top2T<Trillo, 51, 3> _marks; // 4: owner: anchors (TrilloMarkTrilloRel)
    FontSymbol* _sign;           // 8
    FontSymbol* _wave;           // 12
    uint8_t _reserved16[4];      // 16
    int32_t _startX;             // 20
    int32_t _startY;             // 24
    int32_t _endX;               // 28
    int32_t _endY;               // 32
};

#pragma pack(pop)

ROLE_MEMBER(Trillo, _marks);

static_assert(sizeof(Trillo) == 36);
static_assert(offsetof(Trillo, _marks) == 4);
static_assert(offsetof(Trillo, _sign) == 8);
static_assert(offsetof(Trillo, _wave) == 12);
static_assert(offsetof(Trillo, _reserved16) == 16);
static_assert(offsetof(Trillo, _startX) == 20);
static_assert(offsetof(Trillo, _startY) == 24);
static_assert(offsetof(Trillo, _endX) == 28);
static_assert(offsetof(Trillo, _endY) == 32);
