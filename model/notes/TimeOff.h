#pragma once

#include "model/notes/MarkUp.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The time mark of the note-off events of a moment: the notes that end then. Made
// and counted by MeasureTimeElementRel, which keeps at most one of them per
// moment of a measure. Record of 26 bytes, virtual-table word at 0.
class TimeOff : public MarkUp {
    PERSISTENT_OBJECT(TimeOff);

public:
    // An unlinked mark at (beat, clock) with no holder and no sound events.
    TimeOff(int16_t beat, int16_t clock) : MarkUp(beat, clock) {}
    explicit TimeOff(RestoreTag tag) : MarkUp(tag) {}
    ~TimeOff() override;
};

#pragma pack(pop)

static_assert(sizeof(TimeOff) == 26);
