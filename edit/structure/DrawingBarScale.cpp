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
    const auto toX = [&](int32_t right) { return (right - musicLeft) * kThousandths / usable; };
    DrawingBarScale scale;
    double bars = MultiMeasure::MeasuresStoodFor(measure);
    scale._stretches.push_back({0, kThousandths, 0, bars});
    bool after = false;
    for (Measure* later : Children<SystemMeasureRel>(SystemMeasureRel::GetSystem(measure))) {
        if (later == measure) {
            after = true;
            continue;
        }
        if (!after) continue;
        const Stretch before = scale._stretches.back();
        const double stoodFor = MultiMeasure::MeasuresStoodFor(later);
        const double right = toX(later->GetRight());
        const double music =
            toX(later->GetLeft() + MeasureHeaderWidths::Header(port, later, place.lineSpace));
        // A measure without room for its music ends the scale.
        if (right <= music || music < before.toX) break;
        // Its header (a clef, key or time signature) stands at the bar line.
        if (music > before.toX) scale._stretches.push_back({before.toX, music, before.toBar, before.toBar});
        scale._stretches.push_back({music, right, before.toBar, before.toBar + stoodFor});
    }
    return scale;
}

double DrawingBarScale::BarsAt(int32_t x) const {
    const Stretch* stretch = &_stretches.front();
    for (const Stretch& candidate : _stretches)
        if (x >= candidate.fromX) stretch = &candidate;
    return stretch->fromBar +
           (x - stretch->fromX) * (stretch->toBar - stretch->fromBar) / (stretch->toX - stretch->fromX);
}

int32_t DrawingBarScale::XAt(double bars) const {
    const Stretch* stretch = &_stretches.front();
    // A header spans no bars: a bar line's bars go to the music after it.
    for (const Stretch& candidate : _stretches)
        if (bars >= candidate.fromBar && candidate.toBar > candidate.fromBar) stretch = &candidate;
    const double x = stretch->fromX + (bars - stretch->fromBar) * (stretch->toX - stretch->fromX) /
                                          (stretch->toBar - stretch->fromBar);
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(std::clamp(x, kLowest, kHighest)));
}
