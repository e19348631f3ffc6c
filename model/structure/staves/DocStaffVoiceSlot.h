#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The mixer settings of one voice slot of a document staff, a record inside
// the document staff that sound events point at. Record of 36 bytes, no virtual table.
class DocStaffVoiceSlot {
public:
    int16_t _volume;        // 0: 0..127
    int16_t _pan;           // 2
    int16_t _program;       // 4: 1-based; 0 none
    char _name[20];         // 6: instrument name, NUL-terminated
    int16_t _channel;       // 26: 1..16
    int16_t _slotValue;     // 28
    int16_t _port;          // 30: -1 the default MIDI mapper
    int16_t _transposition; // 32: semitones
    int16_t _instrumentSet; // 34: 1-based
};

#pragma pack(pop)

static_assert(sizeof(DocStaffVoiceSlot) == 36);
static_assert(offsetof(DocStaffVoiceSlot, _volume) == 0);
static_assert(offsetof(DocStaffVoiceSlot, _pan) == 2);
static_assert(offsetof(DocStaffVoiceSlot, _program) == 4);
static_assert(offsetof(DocStaffVoiceSlot, _name) == 6);
static_assert(offsetof(DocStaffVoiceSlot, _channel) == 26);
static_assert(offsetof(DocStaffVoiceSlot, _slotValue) == 28);
static_assert(offsetof(DocStaffVoiceSlot, _port) == 30);
static_assert(offsetof(DocStaffVoiceSlot, _transposition) == 32);
static_assert(offsetof(DocStaffVoiceSlot, _instrumentSet) == 34);
