#include "edit/structure/DrawingBarScale.h"

#include "model/graphics/GraphicObj.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kThousandths = 1000.0;
} // namespace

std::optional<DrawingBarScale> DrawingBarScale::Of(GraphicPort* port, GraphicObj* drawing) {
    const StaffSymbolPlace place(port, drawing);
    Measure* measure = StaffMeasureSymbolContext::Current().measure;
    const int32_t usable = place.measureWidth - place.headerWidth;
    if (!measure || usable <= 0) return std::nullopt;
    const double musicLeft = place.measureLeft + place.headerWidth;
    const auto toX = [&](int32_t systemX) { return (systemX - musicLeft) * kThousandths / usable; };
    const auto music = [&](Measure* other) {
        return toX(other->GetLeft() + MeasureHeaderWidths::Header(port, other, place.lineSpace));
    };
    std::vector<Measure*> before;
    std::vector<Measure*> after;
    bool past = false;
    for (Measure* other : Children<SystemMeasureRel>(SystemMeasureRel::GetSystem(measure))) {
        if (other == measure)
            past = true;
        else
            (past ? after : before).push_back(other);
    }
    DrawingBarScale scale;
    // The measure's own bars, then each later measure's: its header (a
    // clef, key or time signature) stands at the bar line before it.
    Stretch last{0, kThousandths, 0, double(MultiMeasure::MeasuresStoodFor(measure))};
    scale._stretches.push_back(last);
    for (Measure* later : after) {
        const double right = toX(later->GetRight());
        const double start = music(later);
        // A measure without room for its music ends the scale.
        if (right <= start || start < last.toX) break;
        if (start > last.toX) scale._stretches.push_back({last.toX, start, last.toBar, last.toBar});
        last = {start, right, last.toBar, last.toBar + MultiMeasure::MeasuresStoodFor(later)};
        scale._stretches.push_back(last);
    }
    // The measure's own header, then each earlier measure's bars and header.
    double fromX = toX(measure->GetLeft());
    double fromBar = 0;
    if (fromX < 0) scale._stretches.push_back({fromX, 0, 0, 0});
    for (auto earlier = before.rbegin(); earlier != before.rend(); ++earlier) {
        const double start = music(*earlier);
        if (fromX <= start || toX((*earlier)->GetLeft()) > start) break;
        const double bars = MultiMeasure::MeasuresStoodFor(*earlier);
        scale._stretches.push_back({start, fromX, fromBar - bars, fromBar});
        fromBar -= bars;
        fromX = toX((*earlier)->GetLeft());
        if (fromX < start) scale._stretches.push_back({fromX, start, fromBar, fromBar});
    }
    std::sort(scale._stretches.begin(), scale._stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.fromX < b.fromX; });
    return scale;
}

// Before the first stretch and past the last, bars go on at the width per
// bar of the nearest measure.
const DrawingBarScale::Stretch& DrawingBarScale::Nearest(bool byBars, double at) const {
    const Stretch* found = nullptr;
    for (const Stretch& candidate : _stretches) {
        if (candidate.toBar <= candidate.fromBar) continue;
        if (!found || (byBars ? at >= candidate.fromBar : at >= candidate.fromX)) found = &candidate;
    }
    return *found;
}

double DrawingBarScale::BarsAt(int32_t x) const {
    // Over a header, the bar line it stands at.
    for (const Stretch& header : _stretches)
        if (header.toBar <= header.fromBar && x >= header.fromX && x < header.toX) return header.fromBar;
    const Stretch& stretch = Nearest(false, x);
    return stretch.fromBar +
           (x - stretch.fromX) * (stretch.toBar - stretch.fromBar) / (stretch.toX - stretch.fromX);
}

int32_t DrawingBarScale::XAt(double bars) const {
    // A bar line's bars go to the music after it, past its header.
    const Stretch& stretch = Nearest(true, bars);
    const double x = stretch.fromX + (bars - stretch.fromBar) * (stretch.toX - stretch.fromX) /
                                         (stretch.toBar - stretch.fromBar);
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(std::clamp(x, kLowest, kHighest)));
}
