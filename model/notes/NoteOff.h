#pragma once

#include "model/notes/SoundEvent.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The end of a note head's sound, hung on the TimeOff of its moment: it plays
// as the note's message with velocity 0. Registered as "NoteOff", record of 36
// bytes, virtual-table word at 0.
class NoteOff : public SoundEvent {
    PERSISTENT_OBJECT(NoteOff);

public:
    NoteOff(DocStaffVoiceSlot* voiceSlot, DocStaff* docStaff, int32_t pitch)
        : SoundEvent(voiceSlot, docStaff, pitch) {}
    explicit NoteOff(RestoreTag tag) : SoundEvent(tag) {}
    ~NoteOff() override;

    void Play(SoundPort* port, bool soloMode) override;
};

#pragma pack(pop)

static_assert(sizeof(NoteOff) == 36);
