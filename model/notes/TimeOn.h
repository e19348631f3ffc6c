#pragma once

#include "model/notes/MarkUp.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The time mark of the note-on events of a moment: the notes that start then. Made
// and counted by MeasureTimeElementRel, which keeps at most one of them per
// moment of a measure. Record of 26 bytes, virtual-table word at 0.
class TimeOn : public MarkUp {
    PERSISTENT_OBJECT(TimeOn);

public:
    // An unlinked mark at (beat, clock) with no holder and no sound events.
    TimeOn(int16_t beat, int16_t clock) : MarkUp(beat, clock) {}
    explicit TimeOn(RestoreTag tag) : MarkUp(tag) {}
    ~TimeOn() override;
};

#pragma pack(pop)

static_assert(sizeof(TimeOn) == 26);
