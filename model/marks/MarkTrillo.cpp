/*
 * Gives a trill anchor its storage registration and its own answers to the spanner hooks: the line
 * is found through the relation, a missing line is reported as an assertion, and a copy starts
 * without any line.
 */
#include "model/marks/MarkTrillo.h"

#include "model/marks/Trillo.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kMarkTrilloPointers[] = {4, 8, 20, 24};
constexpr FieldSwap kMarkTrilloSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24)};
} // namespace

PERSISTENT_CLASS(MarkTrillo, "MarkTrillo", MarkTrilloCreator, kMarkTrilloPointers, kMarkTrilloSwaps);

MarkTrillo::~MarkTrillo() {
    ReleaseLinks(_spanner);
}

Spanner* MarkTrillo::GetSpanner() {
    return TrilloMarkTrilloRel::GetTrillo(this);
}

StaffMeasureSymbol* MarkTrillo::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    return new MarkTrillo();
}

void MarkTrillo::MissingSpanner() {
    AssertFailed("tr", "MarkTrillo", __LINE__);
}
