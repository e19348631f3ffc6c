#pragma once

#include "model/notes/SoundEvent.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The start of a note head's sound, hung on the TimeOn of its moment: its
// velocity (64 for notes entered in the score) is scaled by the voice slot's
// volume when it plays. Registered as "NoteOn", record of 38 bytes,
// virtual-table word at 0.
class NoteOn : public SoundEvent {
    PERSISTENT_OBJECT(NoteOn);

public:
    // The velocity of the events that the sound-event upkeep makes.
    static constexpr int16_t kScoreVelocity = 64;

    NoteOn(DocStaffVoiceSlot* voiceSlot, DocStaff* docStaff, int32_t pitch, int16_t velocity);
    explicit NoteOn(RestoreTag tag) : SoundEvent(tag) {}
    ~NoteOn() override;

    // Velocity: the slot's volume × the event's velocity / 127.
    void Play(SoundPort* port, bool soloMode) override;
    int16_t GetVelocity() const { return _velocity; }
    void SetVelocity(int16_t velocity) { SetField(this, _velocity, velocity); }

private:
    friend struct RecordLayout<NoteOn>;

    int16_t _velocity; // 36
};

#pragma pack(pop)

template <> struct RecordLayout<NoteOn> {
    static_assert(sizeof(NoteOn) == 38);
    static_assert(offsetof(NoteOn, _velocity) == 36);
};
