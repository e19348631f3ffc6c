/*
 * Carries the geometry that the free graphic objects share: conversion between stored thousandths
 * and page units, bounding boxes, and the setup around drawing. Bounds run from the two stored
 * points through PositionOf, SpanOf and ToPage, then gain the pen margin. DrawOnPage shifts the
 * port's origin, lets the kind's own DrawAt draw, and resets the port. Both start from a
 * StaffSymbolPlace built for the object, and stop when it is not usable.
 */
#include "model/graphics/GraphicObj.h"

#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "port/GraphicPort.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kGraphicThousandths = 1000;
// A box narrower than this is widened so that it can be seen and pointed at.
constexpr int32_t kSmallestSpan = 20;
constexpr int32_t kSpanWidening = 10;
// Device pixels the bounds reach past the stroke's half width.
constexpr int32_t kPenRoundingPixels = 2;
} // namespace

GraphicObj::~GraphicObj() {
    ReleaseLinks(_group);
}

void GraphicObj::SetThickness(uint8_t thickness) {
    SetField(this, _thickness, thickness);
}

void GraphicObj::SetLineType(uint8_t lineType) {
    SetField(this, _lineType, lineType);
}

CompositeObj* GraphicObj::GetGroup() {
    return CompositeObjGraphicObjRel::GetGroup(this);
}

void GraphicObj::MoveBy(int32_t h, int32_t v) {
    if (!HasPoints()) return;
    const Point a = GetFirst(), b = GetSecond();
    SetFirst(Point{a.h + h, a.v + v});
    SetSecond(Point{b.h + h, b.v + v});
}

Point GraphicObj::PositionOf(const StaffSymbolPlace& place, Point stored) {
    return Point{place.X(stored.h), place.Y(stored.v)};
}

// Undoes PositionOf, up to truncation toward zero. With a measure 1000 wide starting at 100, a
// header of 200 and a line space of 200, a position at h 700 and 50 below the staff top is stored
// as (500, 250). When the answer is false, the output point keeps its old value.
bool GraphicObj::StoredOf(const StaffSymbolPlace& place, Point position, Point& stored) {
    const int32_t usable = place.measureWidth - place.headerWidth;
    if (usable <= 0 || !place.IsUsable()) return false;
    stored.h = static_cast<int32_t>(std::trunc(double(kGraphicThousandths) / usable *
                                               (position.h - place.measureLeft - place.headerWidth)));
    stored.v = (position.v - place.staffTop) * kGraphicThousandths / place.lineSpace;
    return true;
}

// A dragged dx of 40 over a usable width of 800 gives 50 thousandths. A keyboard dx passes
// unscaled, so it still counts where the usable width is zero or less.
Point GraphicObj::StoredDelta(const StaffSymbolPlace& place, int32_t dx, int32_t dy, bool keyboard) {
    const int32_t usable = place.measureWidth - place.headerWidth;
    Point delta{0, 0};
    if (keyboard)
        delta.h = dx;
    else if (usable > 0)
        delta.h = static_cast<int32_t>(std::trunc(dx * (double(kGraphicThousandths) / usable)));
    if (place.IsUsable()) delta.v = dy * kGraphicThousandths / place.lineSpace;
    return delta;
}

Rect GraphicObj::SpanOf(Point a, Point b) {
    Rect r{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
    // A side of 19 grows to 39 while one of 20 stays as it is; two equal points give a box 20 by
    // 20 centred on them.
    if (r.right - r.left < kSmallestSpan) r.left -= kSpanWidening, r.right += kSpanWidening;
    if (r.bottom - r.top < kSmallestSpan) r.top -= kSpanWidening, r.bottom += kSpanWidening;
    return r;
}

bool GraphicObj::StandsOn(Page* page, const StaffSymbolPlace& place) {
    // Reads the current symbol context, so the place must have been built for this same object
    // just before.
    return place.IsUsable() && (!page || StaffMeasureSymbolContext::Current().page == page);
}

Rect GraphicObj::PageSpan(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return Rect{0, 0, 0, 0};
    return place.ToPage(SpanOf(PositionOf(place, GetFirst()), PositionOf(place, GetSecond())));
}

// The pen is centred on the outline: half its width lies outside the box, and
// a device pixel more on each side takes the rounding of the stroke.
void GraphicObj::AddSpanToRegion(GraphicPort* port, RectList& rects) {
    const Rect r = PageSpan(port);
    // Without this return, the margin would turn the empty box of an unusable place into a small
    // box around the page origin.
    if (r.EmptyRect()) return;
    AddPenBoxToRegion(port, r, rects);
}

void GraphicObj::AddPenBoxToRegion(GraphicPort* port, const Rect& r, RectList& rects) const {
    int32_t pixels = kPenRoundingPixels;
    port->ScaleFromDevice(pixels);
    const int32_t margin = _thickness / 2 + pixels;
    rects.push_back(Rect{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin});
}

void GraphicObj::SetPenOf(GraphicPort* port) const {
    port->SetPenSize(_thickness, _thickness);
    port->SetPenPattern(PenPatternOf(_lineType));
}

void GraphicObj::DrawOnPage(GraphicPort* port, Page* page) {
    StaffSymbolPlace place(port, this);
    if (!StandsOn(page, place)) return;
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
    port->SetOrigin(0, 0);
    // The next drawer finds the narrowest solid pen.
    port->SetPenSize(0, 0);
    port->SetPenPattern(kSolid);
}
