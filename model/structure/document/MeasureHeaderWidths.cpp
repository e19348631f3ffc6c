#include "model/structure/document/MeasureHeaderWidths.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"

#include <map>
#include <tuple>

namespace {
MeasureHeaderWidths gWidths;

// The header widths kept during the drawing passes, and how many passes are open.
struct KeptHeaderWidth {
    GraphicPort* port;
    Measure* measure;
    int32_t lineSpace;
    bool operator<(const KeptHeaderWidth& other) const {
        return std::tie(port, measure, lineSpace) < std::tie(other.port, other.measure, other.lineSpace);
    }
};
std::map<KeptHeaderWidth, int32_t> gKeptHeaderWidths;
int gDrawingPasses = 0;
[[maybe_unused]] const bool kSlotInMeasureHeaderWidths =
    HookSlots::Register("MeasureHeaderWidths", [] { return gWidths.header && gWidths.clefAndKey; });
} // namespace

void MeasureHeaderWidths::Install(const MeasureHeaderWidths& widths) {
    gWidths = widths;
}

int32_t MeasureHeaderWidths::Header(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.header != nullptr, "MeasureHeaderWidth", "MeasureHeaderWidths", 14);
    if (gDrawingPasses == 0) return gWidths.header(port, measure, lineSpace);
    const KeptHeaderWidth key{port, measure, lineSpace};
    auto kept = gKeptHeaderWidths.find(key);
    if (kept == gKeptHeaderWidths.end())
        kept = gKeptHeaderWidths.emplace(key, gWidths.header(port, measure, lineSpace)).first;
    return kept->second;
}

int32_t MeasureHeaderWidths::ClefAndKey(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.clefAndKey != nullptr, "ClefAndKeyWidth", "MeasureHeaderWidths", 19);
    return gWidths.clefAndKey(port, measure, lineSpace);
}

bool MeasureHeaderWidths::HasHeader() {
    return gWidths.header != nullptr;
}

MeasureHeaderWidths::DrawingPass::DrawingPass() {
    ++gDrawingPasses;
}

MeasureHeaderWidths::DrawingPass::~DrawingPass() {
    if (--gDrawingPasses == 0) gKeptHeaderWidths.clear();
}
