/*
 * Keeps the two corners of a box relative to its measure and staff, and places them only when
 * drawing. DrawInContext takes the geometry from a StaffSymbolPlace and hands it to the subclass's
 * DrawAt, which can call BoxAt for the corner positions.
 */
#include "model/graphics/BoxGraphicObj.h"

#include "model/notes/StaffSymbolPlace.h"

namespace {
constexpr int32_t kBoxThousandths = 1000;
} // namespace

void BoxGraphicObj::SetCorner1(int32_t x, int32_t y) {
    SetField(this, _x1, x);
    SetField(this, _y1, y);
}

void BoxGraphicObj::SetCorner2(int32_t x, int32_t y) {
    SetField(this, _x2, x);
    SetField(this, _y2, y);
}

void BoxGraphicObj::BoxAt(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth, int32_t reference,
                          int32_t lineSpace, Point& a, Point& b) const {
    // Vertical offsets are thousandths of a line space: with a lineSpace of 8, a _y1 of 2500 lands
    // 20 below reference. The corners come out as stored, possibly crossed.
    a = Point{MeasurePageX(measureLeft, measureWidth, headerWidth, _x1),
              reference + _y1 * lineSpace / kBoxThousandths};
    b = Point{MeasurePageX(measureLeft, measureWidth, headerWidth, _x2),
              reference + _y2 * lineSpace / kBoxThousandths};
}

void BoxGraphicObj::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    AddSpanToRegion(port, rects);
}

void BoxGraphicObj::Draw(GraphicPort* port, Page* page, bool) {
    DrawOnPage(port, page);
}

void BoxGraphicObj::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}
