#pragma once

#include "model/notes/SoundEvent.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The start of a note. Record of 38 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class NoteOn : public SoundEvent {
public:
    ~NoteOn() override;

    int16_t _velocity; // 36
};

#pragma pack(pop)

static_assert(sizeof(NoteOn) == 38);
static_assert(offsetof(NoteOn, _velocity) == 36);
