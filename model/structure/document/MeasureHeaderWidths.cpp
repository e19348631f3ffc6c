#include "model/structure/document/MeasureHeaderWidths.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"

namespace {
MeasureHeaderWidths gWidths;
[[maybe_unused]] const bool kSlotInMeasureHeaderWidths =
    HookSlots::Register("MeasureHeaderWidths", [] { return gWidths.header && gWidths.clefAndKey; });
} // namespace

void MeasureHeaderWidths::Install(const MeasureHeaderWidths& widths) {
    gWidths = widths;
}

int32_t MeasureHeaderWidths::Header(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.header != nullptr, "MeasureHeaderWidth", "MeasureHeaderWidths", 14);
    return gWidths.header(port, measure, lineSpace);
}

int32_t MeasureHeaderWidths::ClefAndKey(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.clefAndKey != nullptr, "ClefAndKeyWidth", "MeasureHeaderWidths", 19);
    return gWidths.clefAndKey(port, measure, lineSpace);
}

bool MeasureHeaderWidths::HasHeader() {
    return gWidths.header != nullptr;
}
