#pragma once

#include "model/notes/MarkUp.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The time mark of the note-off events of a moment. Record of 26 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class TimeOff : public MarkUp {
public:
    ~TimeOff() override;
};

#pragma pack(pop)

static_assert(sizeof(TimeOff) == 26);
