#include "port/WinPort.h"

#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceWindow.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/SavedState.h"
#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/OpenClip.h"
#include "port/PortInput.h"
#include "port/WinFont.h"
#include "port/WinPixmap.h"
#include "port/WinRegion.h"

#include <algorithm>
#include <vector>

namespace {
bool KeyDownInWinPort(PortInput::Key key) {
    PortInput* input = PortInput::Installed();
    return input && input->KeyDown(key);
}
} // namespace

WinPort::WinPort(gdi::DeviceWindow* window, int32_t denomH, int32_t denomV, int32_t numerH, int32_t numerV)
    : GraphicPort(denomH, denomV, numerH, numerV), _window(window) {}

WinPort::~WinPort() {
    _currentFont.reset();
    _pen.reset();
    _brush.reset();
    fontHandle.reset();
    delete _selection;
}

void WinPort::ToDevice(int32_t& h, int32_t& v) const {
    h -= _origin.h;
    v -= _origin.v;
    ScaleToDevice(h);
    ScaleToDevice(v);
    h += _deviceOffset.h;
    v += _deviceOffset.v;
}

void WinPort::SelectBlackPen() {
    if (_hdc) _hdc->SelectPen(gdi::Pen::StockBlack());
}

void WinPort::ReplacePen(const gdi::Pen& pen) {
    _pen = std::make_unique<gdi::Pen>(pen);
}

// ---- Pixel copies.

Pixmap* WinPort::SaveBits(const Rect* pageRect, int) {
    Check(pageRect != nullptr, "r", "WinPort", __LINE__);
    Check(_hdc != nullptr, "_hdc", "WinPort", __LINE__);
    auto* pixmap = new WinPixmap(_hdc, *pageRect, _zoomRatio, _denomH, _denomV, _numerH, _numerV);
    // The window's pixels under the rectangle: scaled and moved by the device
    // offset, but not by the origin.
    Rect device = *pageRect;
    ScaleRect(device);
    device.left += _deviceOffset.h;
    device.right += _deviceOffset.h;
    device.top += _deviceOffset.v;
    device.bottom += _deviceOffset.v;
    Check(device.top < device.bottom, "myRect.top < myRect.bottom", "WinPort", __LINE__);
    Check(device.left < device.right, "myRect.left < myRect.right", "WinPort", __LINE__);
    pixmap->OffGWorld()->CopyBits(0, 0, device.right - device.left, device.bottom - device.top, *_hdc,
                                  device.left, device.top);
    return pixmap;
}

void WinPort::RestoreBits(Pixmap* pixmap, int) {
    auto* saved = dynamic_cast<WinPixmap*>(pixmap);
    Check(saved != nullptr, "macpxm", "WinPort", __LINE__);
    if (!_hdc) return;
    Rect device = saved->PageRect();
    ScaleRect(device);
    int32_t originH = -_origin.h, originV = -_origin.v;
    ScaleToDevice(originH);
    ScaleToDevice(originV);
    int32_t h = device.left + _deviceOffset.h + originH;
    int32_t v = device.top + _deviceOffset.v + originV;
    if (device.EmptyRect() || !saved->OffGWorld()) return;
    _hdc->CopyBits(h, v, device.right - device.left, device.bottom - device.top, *saved->OffGWorld(), 0, 0);
}

// ---- Program errors of the slots no caller has a use for.

void WinPort::Unsupported3(int, int) {
    AssertFailed("0", "WinPort", __LINE__);
}

void WinPort::QueryPoint(Point&, int, int, int) {}

void WinPort::Unsupported17() {
    AssertFailed("0", "WinPort", __LINE__);
}

void WinPort::Unsupported18(int) {
    AssertFailed("0", "WinPort", __LINE__);
}

void WinPort::Unsupported71(int, int) {
    AssertFailed("0", "WinPort", __LINE__);
}

// ---- Pens and brushes.

void WinPort::SetPenColor(const PortColor* color) {
    int32_t width = _penWidth;
    if (width != 0) ScaleToDevice(width);
    ReplacePen(gdi::Pen::Geometric(*color, width, gdi::Pen::Cap::Flat));
    if (_hdc) _hdc->SetTextColor(*color);
    _penColor = *color;
}

void WinPort::SetPenSize(int h, int v) {
    int32_t sh = h, sv = v;
    ScaleToDevice(sh);
    ScaleToDevice(sv);
    _penWidth = std::max(sh, sv);
    if (sh == 0)
        ReplacePen(gdi::Pen::Geometric(_penColor, _penWidth, gdi::Pen::Cap::Square));
    else
        ReplacePen(gdi::Pen::Geometric(_penColor, sh, gdi::Pen::Cap::Flat));
}

void WinPort::SetPenPattern(char kind) {
    switch (kind) {
    case kSquarePen:
        ReplacePen(gdi::Pen::Geometric(_penColor, _penWidth, gdi::Pen::Cap::Square));
        break;
    case kDashedPen: // dashed and dash-dotted pens keep the pen size's width
        ReplacePen(PatternedPen(kind));
        break;
    case kDashDotPen:
        ReplacePen(PatternedPen(kind));
        break;
    default:
        AssertFailed("0", "WinPort", __LINE__);
    }
}

gdi::Pen WinPort::PatternedPen(char kind) const {
    const gdi::Pen::Style style = kind == kDashedPen ? gdi::Pen::Style::Dash : gdi::Pen::Style::DashDot;
    if (_penWidth <= 1) return gdi::Pen::Cosmetic(_penColor, style);
    return gdi::Pen(style, gdi::Pen::Cap::Flat, true, _penWidth, _penColor);
}

BrushHandle WinPort::GetBrush() {
    return _brush;
}

void WinPort::SetBrush(BrushHandle brush) {
    _brush = std::move(brush);
}

void WinPort::SetBrushColor(const PortColor* color) {
    _brush = std::make_shared<const gdi::Brush>(gdi::Brush::Solid(*color));
}

// ---- Lines.

void WinPort::DrawLine(int startH, int startV, int endH, int endV) {
    if (!_hdc) return;
    int32_t h1 = startH, v1 = startV, h2 = endH, v2 = endV;
    ToDevice(h1, v1);
    ToDevice(h2, v2);
    if (_pen) _hdc->SelectPen(*_pen);
    bool clipped = _penWidth > 1;
    if (clipped) {
        // Cut the stroke's ends flush with the end points; a vertical line keeps
        // only the half of its stroke right of the line, and on a device that
        // widens thin lines (a printer) at least that width.
        const int32_t keep = _hdc->LeastLineWidth() - 1;
        gdi::IntRect clip = h1 == h2 ? gdi::IntRect{h1 - keep, std::min(v1, v2), h1 + 100, std::max(v1, v2)}
                                     : gdi::IntRect{std::min(h1, h2), std::min(v1, v2) - 10,
                                                    std::max(h1, h2) + 1, std::max(v1, v2) + 10};
        gdi::Region region(clip);
        _hdc->SelectClipRegion(&region);
    }
    _hdc->MoveTo(h1, v1);
    _hdc->LineTo(h2, v2);
    SelectBlackPen();
    if (clipped) {
        gdi::Region open(kOpenClipRect);
        _hdc->SelectClipRegion(&open);
    }
}

void WinPort::DrawDashedLine(int startH, int startV, int endH, int endV, int dash, int gap) {
    if (!_hdc) return;
    if (_pen) _hdc->SelectPen(*_pen);
    int32_t h1 = startH, v1 = startV, h2 = endH, v2 = endV, d = dash, g = gap;
    ToDevice(h1, v1);
    ToDevice(h2, v2);
    ScaleToDevice(d);
    ScaleToDevice(g);
    // Dash and gap may both scale to nothing at a small zoom: the walk still
    // moves on by one pixel each turn, so that it always ends.
    int32_t step = std::max<int32_t>(1, d + g);
    if (h1 == h2) {
        Check(v1 <= v2, "p1.v<=p2.v", "WinPort", __LINE__);
        for (int32_t v = v1;; v += step) {
            _hdc->MoveTo(h1, v);
            _hdc->LineTo(h1, std::min(v + d, v2));
            if (v + d >= v2) break;
        }
    } else if (v1 == v2 && h1 <= h2) {
        for (int32_t h = h1;; h += step) {
            _hdc->MoveTo(h, v1);
            _hdc->LineTo(std::min(h + d, h2), v1);
            if (h + d >= h2) break;
        }
    }
    SelectBlackPen();
}

// ---- Shapes.

void WinPort::DeviceRect(int& left, int& top, int& right, int& bottom, bool sizeScales) const {
    if (!sizeScales && _zoomRatio != 0) {
        if (left < right)
            right = left + (right - left) * kActualSize / _zoomRatio;
        else
            left = right + (left - right) * kActualSize / _zoomRatio;
        if (top < bottom)
            bottom = top + (bottom - top) * kActualSize / _zoomRatio;
        else
            top = bottom + (top - bottom) * kActualSize / _zoomRatio;
    }
    int32_t l = left, t = top, r = right, b = bottom;
    ToDevice(l, t);
    ToDevice(r, b);
    left = l, top = t, right = r, bottom = b;
}

void WinPort::FrameOval(int left, int top, int right, int bottom) {
    if (!_hdc) return;
    DeviceRect(left, top, right, bottom, true);
    gdi::SavedState saved(_hdc);
    _hdc->SelectBrush(gdi::Brush::StockHollow());
    if (_pen) _hdc->SelectPen(*_pen);
    _hdc->Ellipse(left, top, right, bottom);
    SelectBlackPen();
}

void WinPort::FillOval(int left, int top, int right, int bottom, const PortColor* color) {
    if (!_hdc) return;
    DeviceRect(left, top, right, bottom, true);
    gdi::SavedState saved(_hdc);
    _hdc->SelectBrush(gdi::Brush::Solid(*color));
    _hdc->Ellipse(left, top, right, bottom);
}

void WinPort::FrameRect(int left, int top, int right, int bottom, bool sizeScales) {
    if (!_hdc) return;
    if (right < left) {
        std::swap(left, right);
        std::swap(top, bottom);
    }
    DeviceRect(left, top, right, bottom, sizeScales);
    _hdc->SelectBrush(gdi::Brush::StockHollow());
    if (_pen) _hdc->SelectPen(*_pen);
    _hdc->Rectangle(left, top, right, bottom);
    SelectBlackPen();
}

void WinPort::FillRect(int left, int top, int right, int bottom, const PortColor* color, bool sizeScales) {
    if (!_hdc) return;
    DeviceRect(left, top, right, bottom, sizeScales);
    gdi::SavedState saved(_hdc);
    _hdc->SelectBrush(gdi::Brush::Solid(*color));
    _hdc->Rectangle(left, top, right, bottom);
}

void WinPort::FrameRoundRect(int left, int top, int right, int bottom, int ovalWidth, int ovalHeight) {
    if (!_hdc) return;
    DeviceRect(left, top, right, bottom, true);
    _hdc->SelectBrush(gdi::Brush::StockHollow());
    if (_pen) _hdc->SelectPen(*_pen);
    _hdc->RoundRect(left, top, right, bottom, ovalWidth, ovalHeight);
    SelectBlackPen();
}

void WinPort::PaintPolygon(Point* vertices, int16_t count) {
    Check(vertices && count, "pvec && n", "WinPort", __LINE__);
    for (int i = 0; i < count; ++i)
        ToDevice(vertices[i].h, vertices[i].v);
    if (!_hdc) return;
    if (_pen) _hdc->SelectPen(*_pen);
    if (_brush) _hdc->SelectBrush(*_brush);
    std::vector<gdi::IntPoint> points(count);
    for (int i = 0; i < count; ++i)
        points[i] = gdi::IntPoint{vertices[i].h, vertices[i].v};
    Check(_hdc->Polygon(points.data(), count), "Polygon(_hdc, (CONST POINT *)pvec, n)", "WinPort", __LINE__);
    SelectBlackPen();
    _hdc->SelectBrush(gdi::Brush::StockHollow());
}

// ---- Curves and paths.

void WinPort::DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) {
    if (RecordBezier(h0, v0, h1, v1, h2, v2, h3, v3)) return;
    DrawBezierNow(h0, v0, h1, v1, h2, v2, h3, v3);
}

void WinPort::DrawBezierNow(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) {
    if (!_hdc) return;
    int32_t p[8] = {h0, v0, h1, v1, h2, v2, h3, v3};
    for (int i = 0; i < 8; i += 2)
        ToDevice(p[i], p[i + 1]);
    // Twenty-one steps of 0.05 in single precision, each point truncated toward
    // zero. The points are computed on the page as the device sees it before
    // scrolling, and the device offset (the scroll, or the corner of the cell
    // a repaint draws into) is added to each afterwards: the same curve comes
    // out the same pixels in a cell's bitmap as on the window, so that a
    // curve repainted cell by cell joins up exactly as drawn at once.
    const int32_t dh = _deviceOffset.h, dv = _deviceOffset.v;
    for (int i = 0; i < 8; i += 2)
        p[i] -= dh, p[i + 1] -= dv;
    _hdc->MoveTo(p[0] + dh, p[1] + dv);
    for (float t = 0.0f; t <= 1.01f; t += 0.05f) {
        float u = 1.0f - t;
        float x = float(p[6]) * t * t * t + 3.0f * float(p[4]) * t * t * u + 3.0f * float(p[2]) * t * u * u +
                  float(p[0]) * u * u * u;
        float y = float(p[7]) * t * t * t + 3.0f * float(p[5]) * t * t * u + 3.0f * float(p[3]) * t * u * u +
                  float(p[1]) * u * u * u;
        _hdc->LineTo(int32_t(x) + dh, int32_t(y) + dv);
    }
}

void WinPort::DrawPathOutline(GraphicPath* path) {
    Check(path != nullptr, "p", "WinPort", __LINE__);
    auto* upper = dynamic_cast<BezierObject*>(path->First());
    auto* lower = upper ? dynamic_cast<BezierObject*>(path->Next(upper)) : nullptr;
    // The outline joins exactly two curves: the second, recorded backward,
    // runs from the first one's end back to its start.
    Check(upper && lower && path->Count() == 2, "p->Count() == 2", "WinPort", __LINE__);
    if (!_hdc) return;
    int32_t p[14] = {upper->_h0, upper->_v0, upper->_h1, upper->_v1, upper->_h2, upper->_v2, upper->_h3,
                     upper->_v3, lower->_h1, lower->_v1, lower->_h2, lower->_v2, lower->_h3, lower->_v3};
    for (int i = 0; i < 7; ++i)
        ToDevice(p[2 * i], p[2 * i + 1]);
    _hdc->SelectPen(gdi::Pen::Cosmetic(_penColor, gdi::Pen::Style::Solid));
    _hdc->SelectBrush(gdi::Brush::Solid(_penColor));
    if (_hdc->IsVectorDevice()) {
        // A device of shapes (a printer) takes the two curves as they are:
        // seven points instead of the sixty-five of their flattened outline,
        // which it would write out one by one, and a smooth edge at any size.
        const gdi::IntPoint curves[7] = {{p[0], p[1]}, {p[2], p[3]},   {p[4], p[5]},  {p[6], p[7]},
                                         {p[8], p[9]}, {p[10], p[11]}, {p[12], p[13]}};
        _hdc->PolyBezierShape(curves, 7);
        SelectBlackPen();
        _hdc->SelectBrush(gdi::Brush::StockHollow());
        return;
    }
    // Both curves flattened into one polygon, filled and outlined in the pen's
    // colour: black, or grey for a hidden symbol drawn grey.
    constexpr int kSteps = 32;
    std::vector<gdi::IntPoint> points;
    for (int curve = 0; curve < 2; ++curve) {
        const int32_t* c = p + 6 * curve;
        for (int step = curve == 0 ? 0 : 1; step <= kSteps; ++step) {
            const double t = double(step) / kSteps, u = 1.0 - t;
            const double x =
                c[0] * u * u * u + 3.0 * c[2] * t * u * u + 3.0 * c[4] * t * t * u + c[6] * t * t * t;
            const double y =
                c[1] * u * u * u + 3.0 * c[3] * t * u * u + 3.0 * c[5] * t * t * u + c[7] * t * t * t;
            points.push_back(gdi::IntPoint{int32_t(std::lround(x)), int32_t(std::lround(y))});
        }
    }
    _hdc->Polygon(points.data(), static_cast<int>(points.size()));
    SelectBlackPen();
    _hdc->SelectBrush(gdi::Brush::StockHollow());
}

// ---- Mouse and keys.

bool WinPort::StillDown() {
    PortInput* input = PortInput::Installed();
    return input && input->PrimaryButtonDown();
}

void WinPort::GetMouse(Point& out) {
    gdi::DeviceWindow* window = _hdc ? _hdc->Window() : nullptr;
    if (!window) window = _window;
    gdi::IntPoint cursor = window ? window->CursorPosition() : gdi::IntPoint{};
    out.h = cursor.x - _deviceOffset.h;
    out.v = cursor.y - _deviceOffset.v;
    ScaleFromDevice(out.h);
    ScaleFromDevice(out.v);
}

int16_t WinPort::GetArrowKey() {
    if (KeyDownInWinPort(PortInput::Key::Left)) return kArrowLeft;
    if (KeyDownInWinPort(PortInput::Key::Right)) return kArrowRight;
    if (KeyDownInWinPort(PortInput::Key::Up)) return kArrowUp;
    if (KeyDownInWinPort(PortInput::Key::Down)) return kArrowDown;
    return kNoArrow;
}
