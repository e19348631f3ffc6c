#pragma once

#include "store/PersistentCreator.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class DocStaff;
class DocStaffVoiceSlot;
class SoundPort;

#pragma pack(push, 2)

// A performance event of a note head: the start (NoteOn) or the end (NoteOff)
// of its sound. It belongs to its note (GenericNoteSoundEventRel) and hangs on
// the time mark of its moment in the measure (MarkUpSoundEventRel); it knows
// its pitch, the document staff that plays it and that staff's voice slot
// (device, channel, volume, transposition). Playing it sends one note message
// through the sound port when the staff sounds; values from the document that
// MIDI cannot carry are checked here, so that the player's timer thread never
// stops on them. Record of 36 bytes, virtual-table word at 0.
class SoundEvent {
public:
    // Pointers of the staff's, links empty.
    SoundEvent(DocStaffVoiceSlot* voiceSlot, DocStaff* docStaff, int32_t pitch);
    explicit SoundEvent(RestoreTag) {}
    // Clears the slot and staff words, then releases the link words; the
    // event must be unlinked from note and time mark before.
    virtual ~SoundEvent();

    // Sends the event when its staff sounds: with solo mode off when the
    // staff's play switch is on, with solo mode on when its solo switch is on.
    virtual void Play(SoundPort* port, bool soloMode) = 0;
    virtual void SetPitch(int32_t pitch) { SetField(this, _pitch, pitch); }
    int32_t GetPitch() const { return _pitch; }
    DocStaffVoiceSlot* GetVoiceSlot() const { return _voiceSlot; }
    DocStaff* GetDocStaff() const { return _docStaff; }

    // Whether the staff sounds in that mode; false without staff or slot.
    bool Sounds(bool soloMode) const;
    // Sends the note of this event with the velocity through the port: the
    // slot's device and channel, the key transposed by the slot. A channel
    // outside 1..16 or a key outside 0..127 sends nothing; the velocity is
    // held to 0..127.
    void Send(SoundPort* port, int32_t velocity) const;

    Bot2<3> _markUp;                  // 4: member: time mark (MarkUpSoundEventRel)
    Bot2T<SoundEvent, 1002, 3> _note; // 12: member: note (GenericNoteSoundEventRel)

protected:
    friend struct RecordLayout<SoundEvent>;

    uint8_t _reserved20[4];        // 20: never written
    DocStaffVoiceSlot* _voiceSlot; // 24
    DocStaff* _docStaff;           // 28
    int32_t _pitch;                // 32: MIDI key before transposition
};

#pragma pack(pop)

ROLE_MEMBER(SoundEvent, _note);

template <> struct RecordLayout<SoundEvent> {
    static_assert(sizeof(SoundEvent) == 36);
    static_assert(offsetof(SoundEvent, _markUp) == 4);
    static_assert(offsetof(SoundEvent, _note) == 12);
    static_assert(offsetof(SoundEvent, _reserved20) == 20);
    static_assert(offsetof(SoundEvent, _voiceSlot) == 24);
    static_assert(offsetof(SoundEvent, _docStaff) == 28);
    static_assert(offsetof(SoundEvent, _pitch) == 32);
};

// The tables that both kinds start with.
#define SOUND_EVENT_POINTERS 4, 8, 12, 16, 24, 28
#define SOUND_EVENT_SWAPS Word32(4), Word32(8), Word32(12), Word32(16), Word32(24), Word32(28), Word32(32)
