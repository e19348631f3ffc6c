#pragma once

#include "model/notes/TimeElement.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A time mark: the time element that holds the sound events of its moment
// (MarkUpSoundEventRel), the note-on events for a TimeOn, the note-off events
// for a TimeOff. Record of 26 bytes, virtual-table word at 0.
class MarkUp : public TimeElement {
public:
    // Without sound events and unlinked from its measure before.
    ~MarkUp() override;

    Top2T<MarkUp, 1001, 3> _soundEvents; // 22: owner: sound events (MarkUpSoundEventRel)

protected:
    MarkUp(int16_t beat, int16_t clock) : TimeElement(beat, clock) {}
    explicit MarkUp(RestoreTag tag) : TimeElement(tag) {}
};

#pragma pack(pop)

ROLE_MEMBER(MarkUp, _soundEvents);

static_assert(sizeof(MarkUp) == 26);
static_assert(offsetof(MarkUp, _soundEvents) == 22);

// The tables of both time marks.
#define MARK_UP_POINTERS TIME_ELEMENT_POINTERS, 22
#define MARK_UP_SWAPS TIME_ELEMENT_SWAPS, Word32(22)
