#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Stringa;

#pragma pack(push, 2)

// A repeat-ending bracket. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Endings {
public:
    virtual ~Endings();

    Top2T<Endings, 44, 3> _marks; // 4: owner: anchors (EndingsMarkEndingsRel)
    Stringa* _text;               // 8: owned
    uint8_t _reserved12[4];       // 12
    int32_t _x;                   // 16
    int32_t _y;                   // 20
    int32_t _hookLength;          // 24
};

#pragma pack(pop)

ROLE_MEMBER(Endings, _marks);

static_assert(sizeof(Endings) == 28);
static_assert(offsetof(Endings, _marks) == 4);
static_assert(offsetof(Endings, _text) == 8);
static_assert(offsetof(Endings, _reserved12) == 12);
static_assert(offsetof(Endings, _x) == 16);
static_assert(offsetof(Endings, _y) == 20);
static_assert(offsetof(Endings, _hookLength) == 24);
