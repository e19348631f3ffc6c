#pragma once

#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A moment (beat, clock) of a measure's time, shared by everything that
// happens at it and counted by its holders: beat counts from 1, clock is the
// position inside the beat in 1/32000 of a beat. Its kinds are the time marks
// TimeOn and TimeOff and the tempo change Tempo. Elements are made, counted
// and deleted only by MeasureTimeElementRel, which keeps a measure's elements
// in time order; a new element's count is 0. Every setter touches the element
// before it writes. Record of 22 bytes, virtual-table word at 0.
class TimeElement {
public:
    // The clocks of one beat.
    static constexpr int32_t kClocksPerBeat = 32000;

    // Unlinked from its measure before.
    virtual ~TimeElement();

    int16_t GetBeat() const { return _beat; }
    void SetBeat(int16_t beat) { SetField(this, _beat, beat); }
    int16_t GetClock() const { return _clock; }
    void SetClock(int16_t clock) { SetField(this, _clock, clock); }
    int16_t GetRefCount() const { return _refCount; }
    void SetRefCount(int16_t count) { SetField(this, _refCount, count); }

    Bot2T<TimeElement, 100, 3> _measure; // 4: member: measure (MeasureTimeElementRel)
    uint8_t _reserved12[4];              // 12: never written
    int16_t _beat;                       // 16: from 1
    int16_t _clock;                      // 18: in kClocksPerBeat-ths of a beat
    int16_t _refCount;                   // 20

protected:
    // An unlinked element at (beat, clock) with no holder.
    TimeElement(int16_t beat, int16_t clock);
    explicit TimeElement(RestoreTag) {}
};

#pragma pack(pop)

ROLE_MEMBER(TimeElement, _measure);

static_assert(sizeof(TimeElement) == 22);
static_assert(offsetof(TimeElement, _measure) == 4);
static_assert(offsetof(TimeElement, _reserved12) == 12);
static_assert(offsetof(TimeElement, _beat) == 16);
static_assert(offsetof(TimeElement, _clock) == 18);
static_assert(offsetof(TimeElement, _refCount) == 20);

// The pointer fields and the swapped fields that the tables of every kind start with.
#define TIME_ELEMENT_POINTERS 4, 8
#define TIME_ELEMENT_SWAPS Word32(4), Word32(8), Word16(16), Word16(18), Word16(20)
