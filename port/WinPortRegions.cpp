// Region operations of WinPort: regions in device pixels stamped with the zoom
// they were made at, the clip, inversion and the rubber-band selection.
#include "port/WinPort.h"

#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceWindow.h"
#include "platform/gdi/SavedClip.h"
#include "platform/gdi/SavedMixMode.h"
#include "port/ClickAnchor.h"
#include "port/OpenClip.h"
#include "port/PortInput.h"
#include "port/WinRegion.h"

#include <algorithm>
#include <vector>

namespace {
// The cast is unchecked, so each region passed in must really be a WinRegion, such as NewRegion,
// Combined and CopyRegion make. Null stays null.
WinRegion* AsWin(WRegion* region) {
    return static_cast<WinRegion*>(region);
}
} // namespace

// Gate for operations that depend on coordinates: a region stamped with another zoom goes to
// RescaleRegion, which asserts and converts nothing.
WinRegion* WinPort::CheckedRegion(WRegion* region) {
    WinRegion* r = AsWin(region);
    if (r->ZoomRatio() != _zoomRatio) RescaleRegion(r);
    return r;
}

void WinPort::RescaleRegion(WRegion*) {
    // Regions are valid only at the zoom they were made at; nothing rescales them.
    AssertFailed("0", "WinPort", __LINE__);
}

void WinPort::InvertRegion(WRegion* region) {
    if (!_hdc || !region) return;
    // Regions are kept without the device offset, so the viewport is shifted for this one call. It
    // goes back to 0, 0 rather than to a saved value, so callers can't rely on an origin of their
    // own surviving.
    _hdc->SetViewportOrigin(_deviceOffset.h, _deviceOffset.v);
    _hdc->InvertRegion(AsWin(region)->Handle());
    _hdc->SetViewportOrigin(0, 0);
}

void WinPort::XorRegion(WRegion* region) {
    if (!_hdc || !region) return;
    gdi::SavedMixMode xorMode(_hdc, gdi::MixMode::Xor);
    _hdc->PaintRegion(AsWin(region)->Handle());
}

WRegion* WinPort::NewRegion() {
    return new WinRegion(_zoomRatio);
}

// The distances go to the handle unscaled, so they are device pixels, not page units.
void WinPort::OffsetRegion(WRegion* region, int dh, int dv) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    CheckedRegion(region)->Handle().Offset(dh, dv);
}

// Leaves both operands as they were and returns a new region that the caller must delete. Both
// must carry the current zoom, which the result is stamped with too.
WinRegion* WinPort::Combined(WRegion* a, WRegion* b, int op) {
    Check(a && b, "region1 && region2", "WinPort", __LINE__);
    WinRegion* first = CheckedRegion(a);
    WinRegion* second = CheckedRegion(b);
    auto* result = new WinRegion(_zoomRatio);
    result->Handle().CombineOf(first->Handle(), &second->Handle(), gdi::Region::Combine(op));
    return result;
}

WRegion* WinPort::UnionRegions(WRegion* a, WRegion* b) {
    return Combined(a, b, int(gdi::Region::Combine::Or));
}

WRegion* WinPort::DiffRegions(WRegion* a, WRegion* b) {
    // Order matters here: the result is what a covers and b does not.
    return Combined(a, b, int(gdi::Region::Combine::Diff));
}

WRegion* WinPort::SectRegions(WRegion* a, WRegion* b) {
    return Combined(a, b, int(gdi::Region::Combine::And));
}

bool WinPort::EqualRegions(WRegion* a, WRegion* b) {
    Check(a && b, "region1 && region2", "WinPort", __LINE__);
    return CheckedRegion(a)->Handle() == CheckedRegion(b)->Handle();
}

bool WinPort::EmptyRegion(WRegion* region) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    WinRegion* r = AsWin(region);
    if (r->Handle().Bounds().IsEmpty()) {
        // An empty region has no coordinates that depend on a zoom, so it takes the current one
        // and passes CheckedRegion from then on. A region with content must already match.
        r->SetZoomRatio(_zoomRatio);
        return true;
    }
    Check(_zoomRatio == r->ZoomRatio(), "_zoomRatio == macRegion._zoomRatio", "WinPort", __LINE__);
    return false;
}

bool WinPort::PointInRegion(WRegion* region, Point* p) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    WinRegion* r = CheckedRegion(region);
    // The caller's point is converted in place and holds device pixels afterwards; passing it in
    // again would scale it twice.
    ScaleToDevice(p->h);
    ScaleToDevice(p->v);
    return r->Handle().ContainsPoint(p->h, p->v);
}

void WinPort::SetEmptyRegion(WRegion* region) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    gdi::Region& handle = AsWin(region)->Handle();
    // A region minus itself is empty whatever it held. The zoom stamp stays as it was until
    // EmptyRegion renews it.
    gdi::RegionKind res = handle.CombineOf(handle, &handle, gdi::Region::Combine::Diff);
    Check(res == gdi::RegionKind::Null, "res == NULLREGION", "WinPort", __LINE__);
}

// Replaces the region's old shape, yet its stamp must still match the current zoom. Both corner
// points are converted in place, so the caller gets them back changed.
void WinPort::ShapeRegion(WRegion* region, Point* topLeft, Point* bottomRight, bool ellipse) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    WinRegion* r = CheckedRegion(region);
    ToDevice(topLeft->h, topLeft->v);
    ToDevice(bottomRight->h, bottomRight->v);
    gdi::IntRect rect{topLeft->h, topLeft->v, bottomRight->h, bottomRight->v};
    if (ellipse)
        r->Handle().SetEllipse(rect);
    else
        r->Handle().SetRect(rect);
}

void WinPort::RectRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    ShapeRegion(region, topLeft, bottomRight, false);
}

void WinPort::OvalRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    ShapeRegion(region, topLeft, bottomRight, true);
}

void WinPort::EllipseRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    ShapeRegion(region, topLeft, bottomRight, true);
}

void WinPort::GetClip(WRegion* region) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    // The old stamp is not checked, because the clip read here replaces the content and the region
    // is stamped anew below.
    WinRegion* r = AsWin(region);
    if (_hdc) _hdc->GetClipRegion(r->Handle());
    r->SetZoomRatio(_zoomRatio);
}

void WinPort::SetClip(WRegion* region) {
    Check(region != nullptr, "theRegion", "WinPort", __LINE__);
    WinRegion* r = CheckedRegion(region);
    if (_hdc) _hdc->SelectClipRegion(&r->Handle());
}

WRegion* WinPort::CopyRegion(WRegion* region) {
    Check(region != nullptr, "reg", "WinPort", __LINE__);
    auto* copy = new WinRegion(_zoomRatio);
    copy->Handle() = AsWin(region)->Handle();
    return copy;
}

void WinPort::PolygonRegion(WRegion* region, Point* vertices, int16_t count) {
    Check(region && count && vertices, "theRegion && n && pvec", "WinPort", __LINE__);
    WinRegion* r = CheckedRegion(region);
    // The check above refuses only zero. A negative count, say -1, becomes a size of 0 here and
    // skips the loop, instead of turning into a huge unsigned size.
    std::vector<gdi::IntPoint> points(std::max<int>(count, 0));
    for (int i = 0; i < count; ++i) {
        ToDevice(vertices[i].h, vertices[i].v);
        points[i] = gdi::IntPoint{vertices[i].h, vertices[i].v};
    }
    r->Handle().SetPolygon(points.data(), int(points.size()));
}

WRegion* WinPort::GetSelection() {
    return _selection;
}

// Keeps the pointer itself. DeleteSelection later deletes it, so the region must come from new and
// must not be deleted elsewhere.
void WinPort::SetSelection(WRegion* region) {
    _selection = region;
}

void WinPort::DeleteSelection() {
    delete _selection;
    // TrackSelection tests for null to decide whether to make a new region, so the pointer must
    // not be left dangling.
    _selection = nullptr;
}

void WinPort::TrackSelection() {
    gdi::DeviceWindow* window = _hdc ? _hdc->Window() : nullptr;
    Check(window != nullptr, "theWindow", "WinPort", __LINE__);
    gdi::SavedClip savedClip(_hdc);
    gdi::Region open(kOpenClipRect);
    _hdc->SelectClipRegion(&open);
    _window = window;

    PortInput* input = PortInput::Installed();
    bool shift = input && input->KeyDown(PortInput::Key::Shift);
    if (!_selection) {
        _selection = NewRegion();
    } else if (!shift) {
        // Without Shift a new drag starts afresh: inverting the old selection a second time takes
        // its highlight off the screen. It is moved to client pixels for that and back again
        // before it is emptied.
        gdi::Region& old = AsWin(_selection)->Handle();
        old.Offset(_deviceOffset.h, _deviceOffset.v);
        _hdc->InvertRegion(old);
        old.Offset(-_deviceOffset.h, -_deviceOffset.v);
        old.SetEmpty();
    }

    // The band in client pixels, always spanning from the anchor to the mouse.
    const Point anchor = ClickAnchor;
    gdi::IntRect band{anchor.h, anchor.v, anchor.h, anchor.v};
    Point last = anchor;
    // A working copy in client pixels, fixed for the whole drag, while the stored selection stays
    // without the offset. It is empty unless Shift kept an earlier selection.
    gdi::Region selected = AsWin(_selection)->Handle();
    selected.Offset(_deviceOffset.h, _deviceOffset.v);
    const auto follow = [&](gdi::IntPoint cursor) {
        if (cursor.x == last.h && cursor.y == last.v) return;
        gdi::IntRect next{int16_t(std::min(cursor.x, anchor.h)), int16_t(std::min(cursor.y, anchor.v)),
                          int16_t(std::max(cursor.x, anchor.h)), int16_t(std::max(cursor.y, anchor.v))};
        gdi::Region before(band), after(next), changed;
        // Only pixels that enter or leave the band are inverted. With the anchor at 10, 10, going
        // from 20, 20 to 30, 20 flips just the strip from 20 to 30 across. Pixels already selected
        // are then taken out, or inverting them would remove their highlight.
        changed.CombineOf(before, &after, gdi::Region::Combine::Xor);
        changed.CombineOf(changed, &selected, gdi::Region::Combine::Diff);
        _hdc->InvertRegion(changed);
        band = next;
        last = Point{cursor.x, cursor.y};
    };
    while (StillDown())
        follow(window->CursorPosition());
    // A quick drag's last move can come with the release, after the last
    // poll: the band ends where the button was let go.
    follow(window->ReleasePosition());

    gdi::Region final(band);
    // A click without a move leaves the band empty and adds nothing. Otherwise the offset comes
    // off before the union: with an offset of 50, 20, a band from 60, 30 to 90, 50 is stored as
    // 10, 10 to 40, 30.
    if (!final.IsEmpty()) {
        final.Offset(-_deviceOffset.h, -_deviceOffset.v);
        gdi::Region& selection = AsWin(_selection)->Handle();
        selection.CombineOf(selection, &final, gdi::Region::Combine::Or);
    }
}
