/*
 * Ties a hairpin to one measure staff, supplying the lookup, region test, copy and failure report
 * that are particular to hairpins on top of StaffSpannerMark.
 */
#include "model/marks/MarkHairpin.h"

#include "model/marks/Hairpin.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kMarkHairpinPointers[] = {4, 8, 20, 24};
// Offset 28, the saved measure staff, is swapped like the other words but left out of the pointer
// table, because it is stored as a plain value.
constexpr FieldSwap kMarkHairpinSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(MarkHairpin, "MarkHairpin", MarkHairpinCreator, kMarkHairpinPointers, kMarkHairpinSwaps);

MarkHairpin::~MarkHairpin() {
    ReleaseLinks(_spanner);
}

Spanner* MarkHairpin::GetSpanner() {
    return HairpinMarkHairpinRel::GetHairpin(this);
}

bool MarkHairpin::IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) {
    // The context is set from this mark before the hairpin tests its pieces; a mark without a
    // hairpin meets no region.
    SetStaffMeasureSymbolContext(port, this);
    Spanner* hairpin = GetSpanner();
    return hairpin && hairpin->PiecesMeetRegion(port, page, region);
}

StaffMeasureSymbol* MarkHairpin::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    // The copy also starts with no saved measure staff.
    return new MarkHairpin();
}

void MarkHairpin::SetSavedMeasureStaff(MeasureStaff* measureStaff) {
    SetField(this, _savedMeasureStaff, measureStaff);
}

void MarkHairpin::MissingSpanner() {
    AssertFailed("mrk", "MarkHairpin", __LINE__);
}
