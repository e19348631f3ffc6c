/*
 * Adds a measure count to an ordinary measure and leaves the drawing to the base class. The
 * pointer and swap tables repeat the base record's offsets and add the count at 60.
 */
#include "model/structure/document/MultiMeasure.h"

namespace {
constexpr int32_t kMultiMeasurePointers[] = {4, 8, 12, 16, 20, 24};
constexpr FieldSwap kMultiMeasureSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                            Word32(24), Word32(36), Word32(40), Word16(48), Word32(50),
                                            Word16(54), Word16(56), Word32(60)};
} // namespace

PERSISTENT_CLASS(MultiMeasure, "MultiMeasure", MultiMeasureCreator, kMultiMeasurePointers,
                 kMultiMeasureSwaps);

// Only plain values are copied; the measure staves, symbols and time elements stay with the source
// measure.
MultiMeasure::MultiMeasure(Measure* measure, int32_t count) : Measure(0) {
    _measureCount = count;
    SetLeft(measure->GetLeft());
    SetRight(measure->GetRight());
    SetLeftBarline(measure->GetLeftBarline());
    SetRightBarline(measure->GetRightBarline());
    SetLeftBarConnection(measure->GetLeftBarConnection());
    SetRightBarConnection(measure->GetRightBarConnection());
    SetNumber(measure->GetNumber());
    SetNaturalWidth(measure->GetNaturalWidth());
    SetBeats(measure->GetBeats());
    SetBeatUnit(measure->GetBeatUnit());
    SetMeterStyle(measure->GetMeterStyle());
}

MultiMeasure::~MultiMeasure() = default;

int32_t MultiMeasure::MeasuresStoodFor(const Measure* measure) {
    // The cast gives null for an ordinary measure and for a null pointer, so both count as 1; a
    // rest storing 8 gives 8.
    const auto* rest = dynamic_cast<const MultiMeasure*>(measure);
    return rest ? rest->GetMeasureCount() : 1;
}

void MultiMeasure::Draw(GraphicPort* port, Page* page, bool printing) {
    Measure::Draw(port, page, printing);
}
