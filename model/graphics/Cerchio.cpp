/*
 * Draws an ellipse outline and tests it against a region, using the corners that the base class
 * keeps.
 */
#include "model/graphics/Cerchio.h"

#include "port/GraphicPort.h"
#include "port/WRegion.h"

#include <algorithm>

namespace {
constexpr int32_t kCerchioPointers[] = {4, 8, 20, 24};
// The entries 30 to 42 are the offsets of the four corner fields, so this list must follow the
// record's layout.
constexpr FieldSwap kCerchioSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24),
                                       Word32(30), Word32(34), Word32(38), Word32(42)};
} // namespace

PERSISTENT_CLASS(Cerchio, "Cerchio", CerchioCreator, kCerchioPointers, kCerchioSwaps);

bool Cerchio::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    // A grouped ellipse answers false because its group tests the united bounds of its members
    // instead.
    if (GetGroup() || !region) return false;
    const Rect r = PageSpan(port);
    if (r.EmptyRect()) return false;
    // Both regions are deleted here, so the result is read from overlap before they go.
    WRegion* own = port->NewRegion();
    Point topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    port->EllipseRegion(own, &topLeft, &bottomRight);
    WRegion* overlap = port->SectRegions(own, region);
    const bool meets = !port->EmptyRegion(overlap);
    delete overlap;
    delete own;
    return meets;
}

void Cerchio::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                     int32_t reference, int32_t lineSpace) {
    SetPenOf(port);
    Point a, b;
    BoxAt(measureLeft, measureWidth, headerWidth, reference, lineSpace, a, b);
    // Dragging can cross the corners, so they are ordered here: (50,10) and (20,40) give the box
    // 20, 10, 50, 40.
    port->FrameOval(std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v));
}

// The corners are copied as stored, crossed or not; group membership is not set here.
GraphicObj* Cerchio::CloneIn(GraphicPort*, Document*) const {
    const Point a = GetCorner1(), b = GetCorner2();
    auto* copy = new Cerchio(a.h, a.v, b.h, b.v);
    copy->SetThickness(GetThickness());
    copy->SetLineType(GetLineType());
    return copy;
}
