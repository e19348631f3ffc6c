#include "port/WinPixmap.h"

#include "platform/AssertFailed.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"

namespace {
// What a pixmap without a surface answers for a text's width and a character's extent.
constexpr int kStandInExtent = 10;

gdi::IntRect ToIntRect(const Rect& r) {
    return gdi::IntRect{r.left, r.top, r.right, r.bottom};
}
} // namespace

WinPixmap::WinPixmap(const gdi::DeviceContext* like, const Rect& pageRect, int16_t zoom, int32_t denomH,
                     int32_t denomV, int32_t numerH, int32_t numerV)
    : Pixmap(denomH, denomV, numerH, numerV),
      _port(TrackedCreate<WinPort>("WinPixmap", __LINE__, nullptr, denomH, denomV, numerH, numerV)),
      _pageRect(pageRect) {
    Check(like != nullptr, "hdc", "WinPixmap", __LINE__);
    myOffGWorld = std::make_unique<gdi::DeviceContext>(gdi::DeviceContext::CreateCompatible(*like));
    _port->SetHDC(myOffGWorld.get());
    _port->_zoomRatio = zoom;
    _zoomRatio = zoom;
    Rect scaled = Scaled(pageRect);
    Check(scaled.left < scaled.right, "scaledRect.left < scaledRect.right", "WinPixmap", __LINE__);
    Check(scaled.top < scaled.bottom, "scaledRect.top < scaledRect.bottom", "WinPixmap", __LINE__);
    _bitmap = std::make_unique<gdi::Bitmap>(scaled.right - scaled.left, scaled.bottom - scaled.top);
    myOffGWorld->SelectBitmap(_bitmap.get());
    _covered.SetRect(ToIntRect(scaled));
}

WinPixmap::~WinPixmap() {
    myOffGWorld.reset();
    _bitmap.reset();
    _covered.SetEmpty();
    TrackedDelete(_port);
}

Rect WinPixmap::Scaled(const Rect& pageRect) const {
    Rect scaled = pageRect;
    _port->ScaleRect(scaled);
    return scaled;
}

// Lines, text and shapes are drawn in page coordinates, the inner port
// shifting them by the copy's first pixel (InPixmapPixels, at the end): a
// page point is scaled whole, as on the window, and not its distance from the
// copy's edge, which can round to the pixel beside. Curves, polygons and clip
// regions as well: an open path holds page coordinates, as the window's does.

// ---- Pixel copies.

Pixmap* WinPixmap::SaveBits(const Rect* pageRect, int) {
    Check(pageRect != nullptr, "r", "WinPixmap", __LINE__);
    Check(myOffGWorld != nullptr, "myOffGWorld", "WinPixmap", __LINE__);
    Rect scaled = Scaled(*pageRect);
    auto* copy = new WinPixmap(myOffGWorld.get(), *pageRect, _port->_zoomRatio, _port->DenomH(),
                               _port->DenomV(), _port->NumerH(), _port->NumerV());
    gdi::Region covered(ToIntRect(scaled));
    covered.CombineOf(covered, &_covered, gdi::Region::Combine::And);
    copy->SetCoveredRegion(covered);
    copy->RestoreBits(this, 0);
    return copy;
}

void WinPixmap::RestoreBits(Pixmap* pixmap, int) {
    auto* source = dynamic_cast<WinPixmap*>(pixmap);
    Check(source != nullptr, "macpxm", "WinPixmap", __LINE__);
    Rect from = Scaled(source->_pageRect);
    Rect to = Scaled(_pageRect);
    Rect sect = from.RectSect(to);
    // What the source's rectangle spans but its pixels do not hold is no
    // longer held here either.
    gdi::Region missing(ToIntRect(from));
    missing.CombineOf(missing, &source->_covered, gdi::Region::Combine::Diff);
    _covered.CombineOf(_covered, &missing, gdi::Region::Combine::Diff);
    // Rectangles that meet in page units may still share no pixel: then there is
    // nothing to copy.
    if (sect.EmptyRect()) return;
    Check(source->myOffGWorld != nullptr, "macpxm -> myOffGWorld", "WinPixmap", __LINE__);
    Check(myOffGWorld != nullptr, "myOffGWorld", "WinPixmap", __LINE__);
    myOffGWorld->CopyBits(sect.left - to.left, sect.top - to.top, sect.right - sect.left,
                          sect.bottom - sect.top, *source->myOffGWorld, sect.left - from.left,
                          sect.top - from.top);
}

// ---- Fonts and text: lines of text land on the window's pixels.

WFont* WinPixmap::NewFont(const char*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::SetFont(WFont* font) {
    _port->SetFont(font);
}

void WinPixmap::SetFontName(const char* faceName) {
    _port->SetFontName(faceName);
}

void WinPixmap::SetTextSize(int size) {
    _port->SetTextSize(size);
}

void WinPixmap::SetTextStyle(int16_t style) {
    _port->SetTextStyle(style);
}

void WinPixmap::SetTextAngle(int angle) {
    _port->SetTextAngle(angle);
}

void WinPixmap::DrawTextSpread(const char* text, int startH, int startV, int endH, int endV) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->DrawTextSpread(text, startH, startV, endH, endV); });
}

void WinPixmap::DrawString(const char* text, int h, int v) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->DrawString(text, h, v); });
}

int WinPixmap::StringWidth(const char* text) {
    return myOffGWorld ? _port->StringWidth(text) : kStandInExtent;
}

void WinPixmap::GetCharBounds(Rect& out, unsigned char c) {
    if (!myOffGWorld) {
        out = Rect{0, 0, kStandInExtent, kStandInExtent};
        return;
    }
    _port->GetCharBounds(out, c);
}

void WinPixmap::GetCharBoundsDevice(Rect& out, unsigned char c) {
    if (!myOffGWorld) {
        out = Rect{0, 0, kStandInExtent, kStandInExtent};
        return;
    }
    _port->GetCharBoundsDevice(out, c);
}

void WinPixmap::QueryPoint(Point& out, int, int, int) {
    out = Point{0, 0};
}

void WinPixmap::DrawChar(unsigned char c, int h, int v, char alignment) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->DrawChar(c, h, v, alignment); });
}

int WinPixmap::StringAscent(const char* text) {
    return myOffGWorld ? _port->StringAscent(text) : 0;
}

// ---- Regions: on the copy's pixels, as on the window; the inversions are the window's business.

void WinPixmap::InvertRegion(WRegion*) {}

// A clip narrows the drawing in the copy as on the window (a tuplet's bracket
// leaves room for its number): its region is made on the copy's pixels.
void WinPixmap::SetClip(WRegion* region) {
    if (myOffGWorld) _port->SetClip(region);
}

void WinPixmap::XorRegion(WRegion* region) {
    if (myOffGWorld) _port->XorRegion(region);
}

WRegion* WinPixmap::NewRegion() {
    return _port->NewRegion();
}

WRegion* WinPixmap::DiffRegions(WRegion* a, WRegion* b) {
    return _port->DiffRegions(a, b);
}

WRegion* WinPixmap::SectRegions(WRegion* a, WRegion* b) {
    return _port->SectRegions(a, b);
}

void WinPixmap::SetEmptyRegion(WRegion* region) {
    _port->SetEmptyRegion(region);
}

void WinPixmap::RectRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    InPixmapPixels([&] { _port->RectRegion(region, topLeft, bottomRight); });
}

void WinPixmap::OvalRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    InPixmapPixels([&] { _port->OvalRegion(region, topLeft, bottomRight); });
}

void WinPixmap::EllipseRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    InPixmapPixels([&] { _port->EllipseRegion(region, topLeft, bottomRight); });
}

void WinPixmap::GetClip(WRegion* region) {
    if (myOffGWorld) _port->GetClip(region);
}

WRegion* WinPixmap::CopyRegion(WRegion*) {
    return nullptr;
}

void WinPixmap::PolygonRegion(WRegion* region, Point* vertices, int16_t count) {
    InPixmapPixels([&] { _port->PolygonRegion(region, vertices, count); });
}

// ---- Pens and brushes.

void WinPixmap::SetPenColor(const PortColor* color) {
    _port->SetPenColor(color);
}

void WinPixmap::SetPenSize(int h, int v) {
    _port->SetPenSize(h, v);
}

void WinPixmap::SetPenPattern(char kind) {
    _port->SetPenPattern(kind);
}

BrushHandle WinPixmap::GetBrush() {
    return _port->GetBrush();
}

void WinPixmap::SetBrush(BrushHandle brush) {
    _port->SetBrush(std::move(brush));
}

void WinPixmap::SetBrushColor(const PortColor* color) {
    _port->SetBrushColor(color);
}

// ---- Lines, shapes and curves on the window's pixels.
//
// A drag draws its objects into copies of the window's pixels that start
// anywhere between two pixels. Each line, curve, text and shape lands in the
// copy on the very pixels a drawing on the window gives it, so that the
// objects being dragged show as they show once dropped, and a handle's square
// keeps its place and size. The origin set on the copy and the device offset of the
// inner port count as they count on the window, and so does a clip; the
// inversions stay the window's business.

void WinPixmap::DrawLine(int startH, int startV, int endH, int endV) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->DrawLine(startH, startV, endH, endV); });
}

void WinPixmap::DrawDashedLine(int startH, int startV, int endH, int endV, int dash, int gap) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->DrawDashedLine(startH, startV, endH, endV, dash, gap); });
}

void WinPixmap::FrameOval(int left, int top, int right, int bottom) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->FrameOval(left, top, right, bottom); });
}

void WinPixmap::FillOval(int left, int top, int right, int bottom, const PortColor* color) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->FillOval(left, top, right, bottom, color); });
}

void WinPixmap::FrameRect(int left, int top, int right, int bottom, bool sizeScales) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->FrameRect(left, top, right, bottom, sizeScales); });
}

void WinPixmap::FillRect(int left, int top, int right, int bottom, const PortColor* color, bool sizeScales) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->FillRect(left, top, right, bottom, color, sizeScales); });
}

void WinPixmap::FrameRoundRect(int left, int top, int right, int bottom, int ovalWidth, int ovalHeight) {
    if (!myOffGWorld) return;
    InPixmapPixels([&] { _port->FrameRoundRect(left, top, right, bottom, ovalWidth, ovalHeight); });
}

void WinPixmap::DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) {
    // An open path of this pixmap receives the curve as the window's would.
    _port->SetCurrentPath(_currentPath);
    InPixmapPixels([&] { _port->DrawBezier(h0, v0, h1, v1, h2, v2, h3, v3); });
}

// The vertices come back in the copy's pixels, as the window's port hands
// them back in its own.
void WinPixmap::PaintPolygon(Point* vertices, int16_t count) {
    InPixmapPixels([&] { _port->PaintPolygon(vertices, count); });
}

void WinPixmap::DrawPathOutline(GraphicPath* path) {
    _port->SetCurrentPath(_currentPath);
    Check(!_currentPath, "!_currentPath", "WinPixmap", __LINE__);
    InPixmapPixels([&] { _port->DrawPathOutline(path); });
}

// ---- Origin and device offset live in the inner port.

void WinPixmap::ClearDeviceOffset() {
    _port->ClearDeviceOffset();
}

void WinPixmap::SetDeviceOffset(int h, int v) {
    _port->SetDeviceOffset(h, v);
}

void WinPixmap::SetOrigin(int h, int v) {
    _port->SetOrigin(h, v);
}

Point WinPixmap::GetOrigin() {
    return _port->GetOrigin();
}

Point WinPixmap::GetDeviceOffset() {
    return _port->GetDeviceOffset();
}

// ---- Program errors: a pixmap has no window, no mouse and no selection.

void WinPixmap::Unsupported3(int, int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::Unsupported17() {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::Unsupported18(int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::OffsetRegion(WRegion*, int, int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

WRegion* WinPixmap::UnionRegions(WRegion*, WRegion*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

bool WinPixmap::EqualRegions(WRegion*, WRegion*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

bool WinPixmap::EmptyRegion(WRegion* region) {
    return _port->EmptyRegion(region); // clipped drawing (tie, bracket gaps) asks it while a drag draws here
}

bool WinPixmap::PointInRegion(WRegion*, Point*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::EmptyHook1(int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::EmptyHook2(int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::EmptyHook3(int, int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

bool WinPixmap::StillDown() {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::GetMouse(Point&) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::TrackSelection() {
    AssertFailed("0", "WinPixmap", __LINE__);
}

WRegion* WinPixmap::GetSelection() {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::SetSelection(WRegion*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

int16_t WinPixmap::GetArrowKey() {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::Unsupported71(int, int) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::RescaleRegion(WRegion*) {
    AssertFailed("0", "WinPixmap", __LINE__);
}

void WinPixmap::InPixmapPixels(const std::function<void()>& draw) const {
    const Rect scaled = Scaled(_pageRect);
    const Point saved = _port->GetDeviceOffset();
    _port->SetDeviceOffset(saved.h - scaled.left, saved.v - scaled.top);
    draw();
    _port->SetDeviceOffset(saved.h, saved.v);
}

void WinPixmap::StringInk(const char* text, Rect& out) {
    if (!myOffGWorld) {
        GraphicPort::StringInk(text, out);
        return;
    }
    _port->StringInk(text, out);
}
