/*
 * Gives staff-measure symbols their default behaviour: no glyph, normal scale, drawing that does
 * nothing and no copy, so a kind overrides just what it supports. GetOffset is the exception and
 * reports a failure.
 */
#include "model/notes/StaffMeasureSymbol.h"

#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

namespace {
constexpr const char* kStaffMeasureSymbolFile = "StaffMeasureSymbol";
constexpr int32_t kStaffMeasureSymbolNormalScale = 100;
} // namespace

StaffMeasureSymbol::~StaffMeasureSymbol() {
    ReleaseLinks(_measureStaff);
}

FontSymbol* StaffMeasureSymbol::GetGlyph() {
    return nullptr;
}

// The point is never written here, so a caller must not use its value afterwards.
void StaffMeasureSymbol::GetOffset(Point&) {
    AssertFailed("StaffMeasureSymbol::GetOffset", kStaffMeasureSymbolFile, __LINE__);
}

int32_t StaffMeasureSymbol::GetScale() {
    return kStaffMeasureSymbolNormalScale;
}

void StaffMeasureSymbol::DrawAt(GraphicPort*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

StaffMeasureSymbol* StaffMeasureSymbol::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    return nullptr;
}

void StaffMeasureSymbol::DrawInContext(GraphicPort*) {}
