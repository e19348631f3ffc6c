#pragma once

#include "model/notes/TimeElement.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A time mark: owner of the sound events of its moment. Record of 26 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkUp : public TimeElement {
public:
    ~MarkUp() override;

    Top2T<MarkUp, 1001, 3> _soundEvents; // 22: owner: sound events (MarkUpSoundEventRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkUp, _soundEvents);

static_assert(sizeof(MarkUp) == 26);
static_assert(offsetof(MarkUp, _soundEvents) == 22);
