#include "model/notes/StaffMeasureSymbol.h"

#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

namespace {
constexpr const char* kFile = "StaffMeasureSymbol";
constexpr int32_t kNormalScale = 100;
} // namespace

StaffMeasureSymbol::~StaffMeasureSymbol() {
    ReleaseLinks(_measureStaff);
}

FontSymbol* StaffMeasureSymbol::GetGlyph() {
    return nullptr;
}

void StaffMeasureSymbol::GetOffset(Point&) {
    AssertFailed("StaffMeasureSymbol::GetOffset", kFile, __LINE__);
}

int32_t StaffMeasureSymbol::GetScale() {
    return kNormalScale;
}

void StaffMeasureSymbol::DrawAt(GraphicPort*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

StaffMeasureSymbol* StaffMeasureSymbol::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    return nullptr;
}

void StaffMeasureSymbol::DrawInContext(GraphicPort*) {}
