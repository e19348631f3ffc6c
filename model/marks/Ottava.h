#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// An octave line. Record of 34 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Ottava {
public:
    virtual ~Ottava();

    Top2T<Ottava, 46, 3> _marks; // 4: owner: anchors (OttavaMarkOttavaRel)
    FontSymbol* _sign;           // 8
    uint8_t _reserved12[4];      // 12
    uint8_t _kind;               // 16
    uint8_t _reserved17;         // 17
    int32_t _startX;             // 18
    int32_t _startY;             // 22
    int32_t _endX;               // 26
    int32_t _endY;               // 30
};

#pragma pack(pop)

ROLE_MEMBER(Ottava, _marks);

static_assert(sizeof(Ottava) == 34);
static_assert(offsetof(Ottava, _marks) == 4);
static_assert(offsetof(Ottava, _sign) == 8);
static_assert(offsetof(Ottava, _reserved12) == 12);
static_assert(offsetof(Ottava, _kind) == 16);
static_assert(offsetof(Ottava, _reserved17) == 17);
static_assert(offsetof(Ottava, _startX) == 18);
static_assert(offsetof(Ottava, _startY) == 22);
static_assert(offsetof(Ottava, _endX) == 26);
static_assert(offsetof(Ottava, _endY) == 30);
