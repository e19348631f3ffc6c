/*
 * Forwards questions about header widths to two installed functions kept in one file-wide slot.
 * Header answers are also remembered while at least one Held is alive, keyed by port, measure and
 * line space. The clef-and-key width is asked for afresh on each call.
 */
#include "model/structure/document/MeasureHeaderWidths.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"
#include "platform/DebugChecks.h"
#include "store/HeldMemos.h"

#include <map>
#include <tuple>

namespace {
MeasureHeaderWidths gWidths;
// The headers measured while a Held lives, by port, measure and line space;
// the count of Held alive.
std::map<std::tuple<GraphicPort*, Measure*, int32_t>, int32_t> gHeldHeaders;
int gHeldCount = 0;
// The lambda reads the slot when it is called, not at registration, so functions installed later
// count; both must be set.
[[maybe_unused]] const bool kSlotInMeasureHeaderWidths =
    HookSlots::Register("MeasureHeaderWidths", [] { return gWidths.header && gWidths.clefAndKey; });
} // namespace

void MeasureHeaderWidths::Install(const MeasureHeaderWidths& widths) {
    gWidths = widths;
}

int32_t MeasureHeaderWidths::Header(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.header != nullptr, "MeasureHeaderWidth", "MeasureHeaderWidths", 14);
    // Without a Held nothing is stored, so a header may change freely between two calls.
    if (gHeldCount == 0) return gWidths.header(port, measure, lineSpace);
    const auto key = std::make_tuple(port, measure, lineSpace);
    const auto found = gHeldHeaders.find(key);
    if (found != gHeldHeaders.end()) {
        CheckHeldAnswer(
            found->second, [&] { return gWidths.header(port, measure, lineSpace); },
            "MeasureHeaderWidths::Held: a held header changed", __LINE__);
        return found->second;
    }
    const int32_t width = gWidths.header(port, measure, lineSpace);
    gHeldHeaders.emplace(key, width);
    return width;
}

int32_t MeasureHeaderWidths::ClefAndKey(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    Check(gWidths.clefAndKey != nullptr, "ClefAndKeyWidth", "MeasureHeaderWidths", 19);
    return gWidths.clefAndKey(port, measure, lineSpace);
}

bool MeasureHeaderWidths::HasHeader() {
    return gWidths.header != nullptr;
}

MeasureHeaderWidths::Held::Held() {
    HeldMemos::Enter();
    ++gHeldCount;
}

MeasureHeaderWidths::Held::~Held() {
    HeldMemos::Leave();
    // Held objects may nest: with two alive, the first to go leaves the count at 1 and the widths
    // stay; the second brings it to 0 and empties the map.
    if (--gHeldCount == 0) gHeldHeaders.clear();
}
