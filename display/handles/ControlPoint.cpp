/*
 * A square edit handle whose position is kept relative to its system and turned into page units
 * only when it is drawn, measured or hit. Its size is divided by the port's zoom, so it covers
 * about the same number of pixels at every zoom. Drawing, hit testing and filing in the sheet
 * depend on the system coordinate leading to a page; without one the handle is skipped. Selection
 * changes go through the sheet, so that the old look is painted out before the new one is drawn.
 */
#include "display/handles/ControlPoint.h"

#include "display/SheetObjectKinds.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Staff.h"
#include "store/Globals.h"

namespace {
// Handles join the sheet's handle class: their filing is never recorded for undo.
const bool gHandlesJoined = (SheetObjectKinds::AddHandleClass<ControlPoint>(), true);
} // namespace

ControlPoint::ControlPoint() = default;

ControlPoint::ControlPoint(int32_t x, int32_t y) : _x(x), _y(y) {}

ControlPoint::~ControlPoint() = default;

// ---- place ----

int32_t ControlPoint::Zoom(GraphicPort* port) {
    const int32_t zoom = port ? port->_zoomRatio : GraphicPort::kActualSize;
    // Callers divide by this value, so a zoom of zero or less falls back to actual size.
    return zoom > 0 ? zoom : GraphicPort::kActualSize;
}

Page* ControlPoint::GetPage() const {
    if (!_systemCrd) return nullptr;
    System* system = _systemCrd->GetSystem();
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    // The page that holds the system wins; the coordinate's own page serves only when the system
    // is missing or linked to no page.
    return page ? page : _systemCrd->GetPage();
}

bool ControlPoint::CanBePlaced() const {
    return _systemCrd && _systemCrd->GetSystem() && GetPage();
}

int32_t ControlPoint::GetSide() const {
    const int32_t space = _staff ? _staff->GetLineSpace() : 0;
    // A staff with very narrow line spacing would give a handle too small to use, so the default
    // side replaces it.
    return space >= StaffSymbolPlace::kSmallestLineSpace ? space : kDefaultSide;
}

int32_t ControlPoint::DrawnSide(GraphicPort* port) const {
    return GetSide() * GraphicPort::kActualSize / Zoom(port);
}

int32_t ControlPoint::OriginX() const {
    Page* page = GetPage();
    return page ? DrawContextGeometry::PageLeftMargin(page) : 0;
}

int32_t ControlPoint::OriginY() const {
    System* system = _systemCrd ? _systemCrd->GetSystem() : nullptr;
    return system ? DrawContextGeometry::SystemTop(system) : 0;
}

Rect ControlPoint::DrawnSquare(GraphicPort* port) const {
    const int32_t side = DrawnSide(port);
    // Keeps the square centred on the same spot at every zoom. A side of 12 at zoom 200 is drawn 6
    // wide and shifted by 3; at zoom 50 it is 24 wide and shifted by -6. The centre is _x + 6 both
    // times.
    const int32_t shift = (GetSide() - side) / 2;
    return Rect{_x + shift, _y + shift, _x + shift + side, _y + shift + side};
}

Rect ControlPoint::GetBounds(GraphicPort* port) const {
    if (!CanBePlaced()) return Rect{0, 0, 0, 0};
    // Scaled like the side, so the margin also keeps its pixel width.
    const int32_t margin = kBoundsMargin * GraphicPort::kActualSize / Zoom(port);
    const Rect square = DrawnSquare(port);
    const int32_t h = OriginX(), v = OriginY();
    return Rect{h + square.left - margin, v + square.top - margin, h + square.right + margin,
                v + square.bottom + margin};
}

// ---- DrawPatch ----

void ControlPoint::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    if (CanBePlaced()) rects.push_back(GetBounds(port));
}

void ControlPoint::Draw(GraphicPort* port, Page*, bool) {
    if (CanBePlaced()) DrawHandle(port, OriginX(), OriginY());
}

bool ControlPoint::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    if (!CanBePlaced()) return false;
    const Rect r = GetBounds(port);
    // Takes a page point and includes the margin, but not the outermost edge.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

// ---- drawing and pointing ----

void ControlPoint::DrawHandle(GraphicPort* port, int32_t originX, int32_t originY) {
    // The coordinates below already contain the page and system offsets, so an origin left on the
    // port would shift the handle.
    port->SetOrigin(0, 0);
    const Rect square = DrawnSquare(port);
    // The full side, not DrawnSide: the port call is unscaled, and shrinking the side here would
    // apply the zoom twice.
    const int32_t side = GetSide();
    const int32_t left = originX + square.left;
    const int32_t top = originY + square.top;
    port->SetPenColor(&BlackColor);
    // Unscaled: the port draws the side at side × 100 / zoom, the square's pixel size.
    port->FrameRect(left, top, left + side, top + side, false);
    if (IsSelected()) port->FillRect(left, top, left + side, top + side, &BlackColor, false);
}

// Must compute the same rectangle as DrawHandle, and at the zoom the handle was drawn with, or
// traces of it remain. The port's origin is left as it is; Erase resets it first.
void ControlPoint::EraseHandle(GraphicPort* port, int32_t originX, int32_t originY) {
    const Rect square = DrawnSquare(port);
    const int32_t side = GetSide();
    const int32_t left = originX + square.left;
    const int32_t top = originY + square.top;
    port->FillRect(left, top, left + side, top + side, &WhiteColor, false);
    // The port outlines a fill with the device's own pen, black: the outline is framed white again.
    port->SetPenColor(&WhiteColor);
    port->FrameRect(left, top, left + side, top + side, false);
    port->SetPenColor(&BlackColor);
}

// Unlike HitTest, this expects a point in the handle's own system-relative frame, ignores the
// margin and counts the edges as inside.
ControlPoint* ControlPoint::HitTestPoint(GraphicPort* port, Point point) {
    const Rect r = DrawnSquare(port);
    const bool inside = r.left <= point.h && point.h <= r.right && r.top <= point.v && point.v <= r.bottom;
    return inside ? this : nullptr;
}

void ControlPoint::Erase(GraphicPort* port) {
    if (!CanBePlaced()) return;
    port->SetOrigin(0, 0);
    EraseHandle(port, OriginX(), OriginY());
}

// ---- the window's side ----

void ControlPoint::InsertHandles(GraphicPort*, WindowSheet* sheet, bool draw) {
    Page* page = GetPage();
    // Filed only in a sheet showing the handle's page, and not a second time if it is already
    // there.
    if (page && page == sheet->GetPage() && !sheet->Contains(this)) sheet->Insert(page, this, draw);
}

void ControlPoint::EraseHandles(GraphicPort*, WindowSheet* sheet) {
    if (sheet->Contains(this)) sheet->Remove(this, true, true);
}

bool ControlPoint::IsPlacedFrom(const void* object) const {
    // Without this test, null would match a handle that has no staff.
    if (!object) return false;
    if (object == _staff) return true;
    if (!_systemCrd) return false;
    // Both pages are compared because GetPage prefers the system's page, which can differ from the
    // one the coordinate names.
    return object == _systemCrd->GetSystem() || object == _systemCrd->GetPage() || object == GetPage();
}

bool ControlPoint::IsBoundTo(const void* object) const {
    return IsPlacedFrom(object);
}

void ControlPoint::SelectAndRedraw(bool flag, WindowZuna* window) {
    if (flag == IsSelected()) return;
    WindowSheet* sheet = window ? window->GetSheet() : nullptr;
    const bool filed = sheet && sheet->Contains(this);
    // Taken out while the flag still has its old value, then filed again after the change so that
    // it is drawn in its new state. A handle not in the sheet only changes its flag.
    if (filed) sheet->Remove(this, true, true);
    SelectableObj::SetSelected(flag, window);
    if (filed) sheet->Insert(sheet->GetPage(), this, true);
}
