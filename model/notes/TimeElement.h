#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A point (beat, clock) of a measure's time, shared and counted. Record of 22 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class TimeElement {
public:
    virtual ~TimeElement();

    Bot2T<TimeElement, 100, 3> _measure; // 4: member: measure (MeasureTimeElementRel)
    uint8_t _reserved12[4];              // 12: never written
    int16_t _beat;                       // 16: from 1
    int16_t _clock;                      // 18: 1/32000 of a beat
    int16_t _refCount;                   // 20
};

#pragma pack(pop)

ROLE_MEMBER(TimeElement, _measure);

static_assert(sizeof(TimeElement) == 22);
static_assert(offsetof(TimeElement, _measure) == 4);
static_assert(offsetof(TimeElement, _reserved12) == 12);
static_assert(offsetof(TimeElement, _beat) == 16);
static_assert(offsetof(TimeElement, _clock) == 18);
static_assert(offsetof(TimeElement, _refCount) == 20);
