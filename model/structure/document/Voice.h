#pragma once

#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A voice of a measure staff: its notes, chords and rests in time order and
// its number, by which per-voice settings are chosen. Made by
// MeasureStaffVoiceRel::NewVoice. Record of 18 bytes, virtual-table word at 0.
class Voice {
    PERSISTENT_OBJECT(Voice);

public:
    // Unlinked, with its number.
    explicit Voice(uint16_t number) : _number(number) {}
    explicit Voice(RestoreTag) {}
    // Unlinked from its measure staff and emptied before.
    virtual ~Voice();

    uint16_t GetNumber() const { return _number; }
    // True while the voice holds no symbol.
    bool IsEmpty() const { return _voiceSymbols.IsEmpty(); }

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
