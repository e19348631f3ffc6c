#pragma once

#include "model/structure/Measure.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A measure that stands for several empty measures (a multi-measure rest). Record of 64 bytes, virtual-table
// word at 0. Record only: the class's operations are not built yet.
class MultiMeasure : public Measure {
public:
    ~MultiMeasure() override;

    int32_t _measureCount; // 60: measures it stands for
};

#pragma pack(pop)

static_assert(sizeof(MultiMeasure) == 64);
static_assert(offsetof(MultiMeasure, _measureCount) == 60);
