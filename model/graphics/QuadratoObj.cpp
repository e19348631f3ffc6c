/*
 * Draws a free rectangle's outline from its two stored corners, tests its page box against a
 * region, and copies it with its pen attributes.
 */
#include "model/graphics/QuadratoObj.h"

#include "port/GraphicPort.h"

#include <algorithm>

namespace {
constexpr int32_t kQuadratoPointers[] = {4, 8, 20, 24};
// The entries from 30 to 42 are the four corner coordinates; the thickness, line type and rounded
// flag are single bytes, which have no byte order to swap.
constexpr FieldSwap kQuadratoSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24),
                                        Word32(30), Word32(34), Word32(38), Word32(42)};
} // namespace

PERSISTENT_CLASS(QuadratoObj, "Quadrato", QuadratoObjCreator, kQuadratoPointers, kQuadratoSwaps);

bool QuadratoObj::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    if (GetGroup()) return false;
    return RectMeetsRegion(port, PageSpan(port), region);
}

void QuadratoObj::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                         int32_t reference, int32_t lineSpace) {
    SetPenOf(port);
    Point a, b;
    BoxAt(measureLeft, measureWidth, headerWidth, reference, lineSpace, a, b);
    // The corners may be stored in either order, so they are sorted here: (50, 10) and (20, 40)
    // frame left 20, top 10, right 50, bottom 40.
    const int32_t left = std::min(a.h, b.h), top = std::min(a.v, b.v);
    const int32_t right = std::max(a.h, b.h), bottom = std::max(a.v, b.v);
    if (_rounded)
        port->FrameRoundRect(left, top, right, bottom, kCornerOval, kCornerOval);
    else
        port->FrameRect(left, top, right, bottom, true);
}

GraphicObj* QuadratoObj::CloneIn(GraphicPort*, Document*) const {
    const Point a = GetCorner1(), b = GetCorner2();
    auto* copy = new QuadratoObj(a.h, a.v, b.h, b.v, _rounded);
    copy->SetThickness(GetThickness());
    copy->SetLineType(GetLineType());
    return copy;
}
