#include "model/notes/MultiPause.h"

#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/staves/Staff.h"
#include "port/WFont.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr int32_t kMultiPausePointers[] = {4, 8};
constexpr FieldSwap kMultiPauseSwaps[] = {Word32(4), Word32(8)};
constexpr const char* kCountFace = "times";
} // namespace

PERSISTENT_CLASS(MultiPause, "MultiPause", MultiPause_creator, kMultiPausePointers, kMultiPauseSwaps);

using namespace DrawContextGeometry;

MultiPause::~MultiPause() = default;

// Page units throughout: xl and xr the ends of the bar, middle the staff's
// middle line, s the line space, and the count with its measured extent.
struct MultiPause::Layout {
    int32_t s = 0;
    int32_t lineCount = 0;
    int32_t staffTop = 0; // page y of the top line
    int32_t middle = 0;
    int32_t xl = 0;
    int32_t xr = 0;
    char count[16] = {};
    int32_t countWidth = 0;
    int32_t countAscent = 0;
    std::unique_ptr<WFont> font;
};

bool MultiPause::LayOut(GraphicPort* port, Layout& layout) {
    SetStaffMeasureSymbolContext(port, this);
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    // The measure is document state: a sign outside a multi-measure rest draws nothing.
    auto* multiMeasure = dynamic_cast<MultiMeasure*>(context.measure);
    if (!multiMeasure) return false;
    const int32_t s = context.lineSpace;
    const int32_t usable = MeasureRight(context.measure) - MeasureLeft(context.measure) - context.headerWidth;
    if (s < StaffSymbolPlace::kSmallestLineSpace || usable <= 0) return false;
    layout.s = s;
    layout.lineCount = context.staff->GetLineCount();
    layout.staffTop = context.staff->GetTop() + SystemTop(context.system);
    layout.middle = layout.staffTop + (layout.lineCount - 1) * s / 2;
    layout.xl = MeasureLeft(context.measure) + context.headerWidth + PageLeftMargin(context.page) -
                SystemLeft(context.system) + (usable * 60 / 100) / 2;
    layout.xr = layout.xl + usable * 40 / 100;
    std::snprintf(layout.count, sizeof layout.count, "%d", static_cast<int>(multiMeasure->GetMeasureCount()));
    MeasureCount(port, layout);
    return true;
}

void MultiPause::MeasureCount(GraphicPort* port, Layout& layout) {
    layout.font.reset(port->NewFont(kCountFace));
    port->SetFont(layout.font.get());
    port->SetTextSize(kCountTextSize);
    layout.countWidth = port->StringWidth(layout.count);
    layout.countAscent = port->StringAscent(layout.count);
}

void MultiPause::Draw(GraphicPort* port, Page*, bool) {
    Layout layout;
    if (!LayOut(port, layout)) return;
    const int32_t s = layout.s;
    port->SetPenSize(1, s / 2);
    const int32_t barY = layout.staffTop + (layout.lineCount - 2) * s / 2 + s / 4;
    port->DrawLine(layout.xl, barY, layout.xr, barY);
    const int32_t strokeBottom = (layout.lineCount + 1) * s / 2 + layout.staffTop - s / 2;
    port->DrawLine(layout.xl, layout.middle - s, layout.xl, strokeBottom);
    port->DrawLine(layout.xr, layout.middle - s, layout.xr, strokeBottom);
    port->DrawString(layout.count, layout.xl + (layout.xr - layout.xl) / 2 - layout.countWidth / 2,
                     layout.middle - 3 * s);
    port->SetPenSize(1, 1);
}

// The bar with its end strokes, which reach half a line space below the
// middle line, and the count, which may be wider than the bar in a narrow
// measure and rises above the bar's height of five line spaces.
void MultiPause::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    Layout layout;
    if (!LayOut(port, layout)) return;
    const int32_t s = layout.s;
    const int32_t countLeft = layout.xl + (layout.xr - layout.xl) / 2 - layout.countWidth / 2;
    const int32_t baseline = layout.middle - 3 * s;
    const int32_t strokeBottom = (layout.lineCount + 1) * s / 2 + layout.staffTop - s / 2;
    Rect rect{std::min(layout.xl, countLeft), std::min(layout.middle - 5 * s, baseline - layout.countAscent),
              std::max(layout.xr + 1, countLeft + layout.countWidth),
              std::max(layout.middle, strokeBottom) + 1};
    rects.push_back(rect);
}

StaffMeasureSymbol* MultiPause::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    return new MultiPause();
}
