#pragma once

#include "model/structure/staves/DocStaffVoiceSlot.h"
#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#pragma pack(push, 2)

// A staff of the whole score: its measure staves in score order, its staves
// (one per system), its play, solo and record switches and eight voice slots
// with the MIDI settings that the mixer edits and playback, recording and the
// MIDI files read. Voice slots are numbered 1 to 8. Record of 314 bytes,
// virtual-table word at 0.
class DocStaff {
    PERSISTENT_OBJECT(DocStaff);

public:
    static constexpr int kSlotCount = 8;

    // Playing, not soloed, not recording, slot 1 active; every slot at its
    // defaults (volume 127, channel 1, default MIDI port, instrument set 1).
    // Unlinked. The argument is not used.
    explicit DocStaff(int32_t unused);
    explicit DocStaff(RestoreTag) {}
    // Unlinked from everything before.
    virtual ~DocStaff();

    uint8_t GetPlayOn() const { return _playOn; }
    // Switching play off also ends solo and silences the open MIDI output.
    void SetPlayOn(uint8_t on);
    uint8_t GetSolo() const { return _solo; }
    // Switching solo on also switches play on; either way the open MIDI output is silenced.
    void SetSolo(uint8_t on);
    uint8_t GetRecordOn() const { return _recordOn; }
    void SetRecordOn(uint8_t on) { SetField(this, _recordOn, on); }
    int16_t GetActiveVoice() const { return _activeVoice; }
    void SetActiveVoice(int16_t slot) { SetField(this, _activeVoice, slot); }

    // The slot accessors stop the program ("slot >= 1 && slot <= 8") for a slot
    // outside 1..8: the record lies inside the document staff.
    int16_t GetVolume(int slot) const { return Slot(slot)._volume; }
    void SetVolume(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_volume, v, slot); }
    int16_t GetPan(int slot) const { return Slot(slot)._pan; }
    void SetPan(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_pan, v, slot); }
    int16_t GetProgram(int slot) const { return Slot(slot)._program; }
    void SetProgram(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_program, v, slot); }
    int16_t GetChannel(int slot) const { return Slot(slot)._channel; }
    void SetChannel(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_channel, v, slot); }
    int16_t GetSlotValue(int slot) const { return Slot(slot)._slotValue; }
    void SetSlotValue(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_slotValue, v, slot); }
    int16_t GetPort(int slot) const { return Slot(slot)._port; }
    void SetPort(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_port, v, slot); }
    int16_t GetInstrumentSet(int slot) const { return Slot(slot)._instrumentSet; }
    void SetInstrumentSet(int16_t v, int slot) { SetSlotField(&DocStaffVoiceSlot::_instrumentSet, v, slot); }
    int16_t GetTransposition(int slot) const { return Slot(slot)._transposition; }
    // Also silences the open MIDI output.
    void SetTransposition(int16_t v, int slot);
    // The slot's instrument name, NUL-terminated.
    const char* GetTimbreName(int slot) const { return Slot(slot)._name; }
    // Copies at most 19 characters of the text (null: empty) with a terminating NUL.
    void SetTimbreName(const char* text, int slot);
    // The slot record that sound events play with.
    DocStaffVoiceSlot* GetVoiceSlot(int slot) { return &Slot(slot); }

    // After a load: true when the active slot is one of 1..8 and every
    // instrument name ends within its 20 bytes. The open command refuses a
    // document with a document staff that is not.
    bool IsLoadable() const;

    Top<3> _measureStaves;            // 4: owner: measure staves (DocMeasureStaffRel)
    Top2<3> _staves;                  // 8: owner: staves (DocStaffStaffRel)
    Bot2T<DocStaff, 13, 3> _document; // 12: member: document (DocumentDocStaffRel)
    uint8_t _playOn;                  // 20
    uint8_t _solo;                    // 21
    uint8_t _recordOn;                // 22
    uint8_t _reserved23;              // 23: zero
    int16_t _activeVoice;             // 24: 1..8
    DocStaffVoiceSlot _voiceSlots[8]; // 26: voice slots 1..8

private:
    const DocStaffVoiceSlot& Slot(int slot) const;
    DocStaffVoiceSlot& Slot(int slot) {
        return const_cast<DocStaffVoiceSlot&>(std::as_const(*this).Slot(slot));
    }
    void SetSlotField(int16_t DocStaffVoiceSlot::*field, int16_t value, int slot) {
        SetField(this, Slot(slot).*field, value);
    }
};

#pragma pack(pop)

ROLE_MEMBER(DocStaff, _document);

static_assert(sizeof(DocStaff) == 314);
static_assert(offsetof(DocStaff, _measureStaves) == 4);
static_assert(offsetof(DocStaff, _staves) == 8);
static_assert(offsetof(DocStaff, _document) == 12);
static_assert(offsetof(DocStaff, _playOn) == 20);
static_assert(offsetof(DocStaff, _solo) == 21);
static_assert(offsetof(DocStaff, _recordOn) == 22);
static_assert(offsetof(DocStaff, _reserved23) == 23);
static_assert(offsetof(DocStaff, _activeVoice) == 24);
static_assert(offsetof(DocStaff, _voiceSlots) == 26);
