/*
 * Ties a pedal marking to one measure staff, giving StaffSpannerMark its spanner through the
 * relation.
 */
#include "model/marks/MarkPedale.h"

#include "model/marks/Pedale.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kMarkPedalePointers[] = {4, 8, 20, 24};
constexpr FieldSwap kMarkPedaleSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24)};
} // namespace

PERSISTENT_CLASS(MarkPedale, "MarkPedale", MarkPedaleCreator, kMarkPedalePointers, kMarkPedaleSwaps);

MarkPedale::~MarkPedale() {
    // Unlinks from the spanner before the base destructor runs.
    ReleaseLinks(_spanner);
}

Spanner* MarkPedale::GetSpanner() {
    return PedaleMarkPedaleRel::GetPedale(this);
}

StaffMeasureSymbol* MarkPedale::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    // The copy is made unconditionally, while MarkOttava consults an extraction flag; its links
    // are empty until the caller joins it to a spanner.
    return new MarkPedale();
}

void MarkPedale::MissingSpanner() {
    AssertFailed("ott", "MarkPedale", __LINE__);
}
