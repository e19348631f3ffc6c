/*
 * Takes a copy of a symbol's measure and staff geometry at construction, then converts between
 * stored thousandths, context coordinates and page units from that copy alone. Later changes of
 * the drawing context do not alter it.
 */
#include "model/notes/StaffSymbolPlace.h"

#include "model/notes/DrawPatch.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/staves/Staff.h"

#include <cmath>

using namespace DrawContextGeometry;

StaffSymbolPlace::StaffSymbolPlace(GraphicPort* port, StaffMeasureSymbol* symbol) {
    // This must come before Current() is read, or the values would belong to whichever symbol set
    // the context last.
    SetStaffMeasureSymbolContext(port, symbol);
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    measureLeft = MeasureLeft(context.measure);
    measureWidth = MeasureRight(context.measure) - measureLeft;
    headerWidth = context.headerWidth;
    staffTop = context.staff->GetTop();
    lineSpace = context.lineSpace;
    originH = OriginH(context.system, context.page);
    originV = OriginV(context.system);
}

int32_t StaffSymbolPlace::X(int32_t storedX) const {
    return DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, storedX);
}

int32_t StaffSymbolPlace::Y(int32_t storedY) const {
    // Multiplying before dividing keeps the fraction: 1500 at line space 8 gives 12 units below
    // the top line.
    return staffTop + storedY * lineSpace / 1000;
}

bool StaffSymbolPlace::StoredPointAt(Point point, Point& stored) const {
    const int32_t usable = measureWidth - headerWidth;
    // Both divisors are checked here, and on false the output is left untouched. With 400 usable
    // units, a point 100 units past the header is stored as 250.
    if (usable <= 0 || !IsUsable()) return false;
    stored.h = static_cast<int32_t>(std::lround(1000.0 / usable * (point.h - measureLeft - headerWidth)));
    stored.v = (point.v - staffTop) * 1000 / lineSpace;
    return true;
}

Rect StaffSymbolPlace::ToPage(const Rect& rect) const {
    if (rect.EmptyRect()) return rect;
    return Rect{rect.left - originH, rect.top - originV, rect.right - originH, rect.bottom - originV};
}
