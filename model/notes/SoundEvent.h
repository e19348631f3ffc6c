#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class DocStaff;
class DocStaffVoiceSlot;

#pragma pack(push, 2)

// A performance event of a note, hung on a time mark. Record of 36 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class SoundEvent {
public:
    virtual ~SoundEvent();

    Bot2<3> _markUp;                  // 4: member: time mark (MarkUpSoundEventRel)
    Bot2T<SoundEvent, 1002, 3> _note; // 12: member: note (GenericNoteSoundEventRel)
    uint8_t _reserved20[4];           // 20: never written
    DocStaffVoiceSlot* _voiceSlot;    // 24
    DocStaff* _docStaff;              // 28
    int32_t _pitch;                   // 32: MIDI key before transposition
};

#pragma pack(pop)

ROLE_MEMBER(SoundEvent, _note);

static_assert(sizeof(SoundEvent) == 36);
static_assert(offsetof(SoundEvent, _markUp) == 4);
static_assert(offsetof(SoundEvent, _note) == 12);
static_assert(offsetof(SoundEvent, _reserved20) == 20);
static_assert(offsetof(SoundEvent, _voiceSlot) == 24);
static_assert(offsetof(SoundEvent, _docStaff) == 28);
static_assert(offsetof(SoundEvent, _pitch) == 32);
