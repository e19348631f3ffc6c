#pragma once

#include "model/notes/SoundEvent.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The end of a note. Record of 36 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class NoteOff : public SoundEvent {
public:
    ~NoteOff() override;
};

#pragma pack(pop)

static_assert(sizeof(NoteOff) == 36);
