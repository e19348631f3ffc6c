#include "model/notes/StaffSymbolPlace.h"

#include "model/notes/DrawPatch.h"
#include "model/structure/DrawContextGeometry.h"
#include "model/structure/Staff.h"
#include "model/structure/StaffMeasureSymbolContext.h"

using namespace DrawContextGeometry;

StaffSymbolPlace::StaffSymbolPlace(GraphicPort* port, StaffMeasureSymbol* symbol) {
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
    return staffTop + storedY * lineSpace / 1000;
}

Rect StaffSymbolPlace::ToPage(const Rect& rect) const {
    if (rect.EmptyRect()) return rect;
    return Rect{rect.left - originH, rect.top - originV, rect.right - originH, rect.bottom - originV};
}
