#pragma once

#include "model/structure/document/Measure.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A measure that stands for several empty measures (a multi-measure rest); it
// draws as a measure. Record of 64 bytes, virtual-table word at 0.
class MultiMeasure : public Measure {
    PERSISTENT_OBJECT(MultiMeasure);

public:
    // A copy of the measure's extent, barlines, number, natural width and meter
    // that stands for `count` measures; unlinked.
    MultiMeasure(Measure* measure, int32_t count);
    explicit MultiMeasure(RestoreTag tag) : Measure(tag) {}
    ~MultiMeasure() override;

    void Draw(GraphicPort* port, Page* page, bool printing) override;

    // The stored count, 1 when none is stored.
    int32_t GetMeasureCount() const { return _measureCount == 0 ? 1 : _measureCount; }
    void SetMeasureCount(int32_t count) { SetField(this, _measureCount, count); }
    // The measures a measure stands for in time: a multi-measure rest's count,
    // 1 for any other measure.
    static int32_t MeasuresStoodFor(const Measure* measure);

    int32_t _measureCount; // 60: measures it stands for
};

#pragma pack(pop)

static_assert(sizeof(MultiMeasure) == 64);
static_assert(offsetof(MultiMeasure, _measureCount) == 60);
