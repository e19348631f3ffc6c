#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A hairpin (crescendo or diminuendo wedge). Record of 30 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Hairpin {
public:
    virtual ~Hairpin();

    Top2T<Hairpin, 45, 3> _marks; // 4: owner: anchors (HairpinMarkHairpinRel)
    uint8_t _reserved8[4];        // 8
    uint8_t _kind;                // 12: 0 crescendo, 1 diminuendo
    uint8_t _reserved13;          // 13
    int32_t _apexX;               // 14
    int32_t _apexY;               // 18
    int32_t _legEndX;             // 22
    int32_t _legEndY;             // 26
};

#pragma pack(pop)

ROLE_MEMBER(Hairpin, _marks);

static_assert(sizeof(Hairpin) == 30);
static_assert(offsetof(Hairpin, _marks) == 4);
static_assert(offsetof(Hairpin, _reserved8) == 8);
static_assert(offsetof(Hairpin, _kind) == 12);
static_assert(offsetof(Hairpin, _reserved13) == 13);
static_assert(offsetof(Hairpin, _apexX) == 14);
static_assert(offsetof(Hairpin, _apexY) == 18);
static_assert(offsetof(Hairpin, _legEndX) == 22);
static_assert(offsetof(Hairpin, _legEndY) == 26);
