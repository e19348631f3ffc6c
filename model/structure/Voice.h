#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A voice of a measure staff: its voice symbols in time order and its number. Record of 18 bytes,
// virtual-table word at 0. Record only: the class's operations are not built yet.
class Voice {
public:
    virtual ~Voice();

    Bot2<3> _measureStaff;             // 4: member: measure staff (MeasureStaffVoiceRel)
    Top2T<Voice, 21, 3> _voiceSymbols; // 12: owner: voice symbols (VoiceVoiceSymbolRel)
    uint16_t _number;                  // 16: voice number
};

#pragma pack(pop)

ROLE_MEMBER(Voice, _voiceSymbols);

static_assert(sizeof(Voice) == 18);
static_assert(offsetof(Voice, _measureStaff) == 4);
static_assert(offsetof(Voice, _voiceSymbols) == 12);
static_assert(offsetof(Voice, _number) == 16);
