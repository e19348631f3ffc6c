/*
 * Lets a beam double as a measure symbol, and copies only its direction.
 */
#include "model/notes/CrossBeam.h"

namespace {
// 14 and 18 are the measure-symbol part's words 4 and 8, moved by the 10 bytes of Beam before it.
constexpr int32_t kCrossBeamPointers[] = {4, 14, 18};
constexpr FieldSwap kCrossBeamSwaps[] = {Word32(4), Word32(14), Word32(18)};
// The measure-symbol part's offset in the record.
constexpr size_t kMeasureSymbolOffset = 10;
} // namespace

PERSISTENT_CLASS(CrossBeam, "CrossBeam", CrossBeamCreator, kCrossBeamPointers, kCrossBeamSwaps);

static_assert(sizeof(Beam) == kMeasureSymbolOffset);

CrossBeam::~CrossBeam() = default;

int32_t CrossBeam::GetX(GraphicPort*, const MeasureCrd&) {
    return 0;
}

// The constructor sets the cross-staff kind, so only the direction needs copying.
CrossBeam* CrossBeam::CloneCrossBeam() {
    auto* copy = new CrossBeam();
    copy->SetDirection(GetDirection());
    return copy;
}

CrossBeam* CrossBeam::CloneToDocument(Document*) {
    return CloneCrossBeam();
}
