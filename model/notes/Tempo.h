#pragma once

#include "model/notes/TimeElement.h"

#include <cstddef>
#include <cstdint>

class Time;

#pragma pack(push, 2)

// A tempo change at a moment of a measure. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Tempo : public TimeElement {
public:
    ~Tempo() override;

    Time* _tempoMark;     // 22: the tempo mark it plays
    int16_t _bpmOverride; // 26: 0 none
};

#pragma pack(pop)

static_assert(sizeof(Tempo) == 28);
static_assert(offsetof(Tempo, _tempoMark) == 22);
static_assert(offsetof(Tempo, _bpmOverride) == 26);
