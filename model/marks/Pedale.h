#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A pedal line. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Pedale {
public:
    virtual ~Pedale();

    Top2T<Pedale, 52, 3> _marks; // 4: owner: anchors (PedaleMarkPedaleRel)
    uint8_t _reserved8[4];       // 8
    int32_t _startX;             // 12
    int32_t _startY;             // 16
    int32_t _endX;               // 20
    int32_t _endY;               // 24
};

#pragma pack(pop)

ROLE_MEMBER(Pedale, _marks);

static_assert(sizeof(Pedale) == 28);
static_assert(offsetof(Pedale, _marks) == 4);
static_assert(offsetof(Pedale, _reserved8) == 8);
static_assert(offsetof(Pedale, _startX) == 12);
static_assert(offsetof(Pedale, _startY) == 16);
static_assert(offsetof(Pedale, _endX) == 20);
static_assert(offsetof(Pedale, _endY) == 24);
