/*
 * Passes bounds, drawing and hit tests from an anchor to its spanning symbol, after setting the
 * context from this anchor. Without a symbol, bounds add nothing and a hit test is false, while
 * drawing reports the failure.
 */
#include "model/marks/StaffSpannerMark.h"

#include "model/marks/Spanner.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"

namespace {
constexpr int32_t kStaffSpannerMarkNormalScale = 100;
} // namespace

int32_t StaffSpannerMark::GetScale() {
    return kStaffSpannerMarkNormalScale;
}

void StaffSpannerMark::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    SetStaffMeasureSymbolContext(port, this);
    if (Spanner* spanner = GetSpanner()) spanner->AddBoundsFromAnchor(port, page, rects, sheet);
}

void StaffSpannerMark::Draw(GraphicPort* port, Page* page, bool printing) {
    SetStaffMeasureSymbolContext(port, this);
    Spanner* spanner = GetSpanner();
    if (!spanner) {
        MissingSpanner();
        // Should MissingSpanner return, this keeps the null symbol from being used below.
        return;
    }
    spanner->Draw(port, page, printing);
}

bool StaffSpannerMark::HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) {
    SetStaffMeasureSymbolContext(port, this);
    Spanner* spanner = GetSpanner();
    return spanner && spanner->HitPieces(port, page, h, v);
}
