#include "port/GraphicPort.h"

#include "platform/AssertFailed.h"
#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/WRegion.h"

GraphicPort::GraphicPort(int32_t denomH, int32_t denomV, int32_t numerH, int32_t numerV)
    : _zoomRatio(kNewPortZoom), _denomH(denomH), _denomV(denomV), _numerH(numerH),
      _numerV(numerV), _origin{0, 0}, _deviceOffset{0, 0}, _currentPath(nullptr), _selection(nullptr) {}

GraphicPort::~GraphicPort() = default;

void GraphicPort::StringInk(const char* text, Rect& out) {
    out = Rect{0, 0, StringWidth(text), 0};
}

void GraphicPort::ScaleToDevice(int32_t& v) const {
    // A port without a denominator has no page-to-device ratio: everything lands on 0.
    if (_denomH == 0) {
        v = 0;
        return;
    }
    double t = double(_numerH) * double(v) * double(_zoomRatio);
    double r = t / double(_denomH) * 0.01;
    v = int32_t(r);
}

void GraphicPort::ScaleFromDevice(int32_t& v) const {
    // A zoom or numerator of 0 gives no way back to page units: the answer is 0.
    int32_t divisor = int32_t(_zoomRatio) * _numerH;
    if (divisor == 0) {
        v = 0;
        return;
    }
    double t = double(v) * 100.0 * double(_denomH);
    v = int32_t(t / double(divisor));
}

void GraphicPort::ScaleRect(Rect& r) const {
    ScaleToDevice(r.left);
    ScaleToDevice(r.top);
    ScaleToDevice(r.right);
    ScaleToDevice(r.bottom);
}

int32_t* GraphicPort::ScalePoint(Point& p) const {
    ScaleToDevice(p.h);
    ScaleToDevice(p.v);
    return &p.v;
}

void GraphicPort::EmptyHook1(int) {}
void GraphicPort::EmptyHook2(int) {}
void GraphicPort::EmptyHook3(int, int) {}

GraphicPath* GraphicPort::OpenPath() {
    _currentPath = new GraphicPath;
    return _currentPath;
}

void GraphicPort::ClosePath() {
    _currentPath = nullptr;
}

void GraphicPort::DrawPath(GraphicPath* path) {
    if (!path) return;
    // The open path's own curves are drawn, not recorded into it again: while
    // it draws itself the port records nothing, and it stays open afterwards.
    GraphicPath* open = _currentPath;
    if (open == path) _currentPath = nullptr;
    path->DrawAll(*this);
    _currentPath = open;
}

void GraphicPort::DisposePath(GraphicPath* path) {
    Check(_currentPath != path, "_currentPath != p", "GraphicPort", __LINE__);
    delete path;
}

void GraphicPort::ClearDeviceOffset() {
    _deviceOffset = Point{0, 0};
}

void GraphicPort::SetDeviceOffset(int h, int v) {
    _deviceOffset = Point{h, v};
}

void GraphicPort::SetOrigin(int h, int v) {
    _origin = Point{h, v};
}

Point GraphicPort::GetOrigin() {
    return _origin;
}

Point GraphicPort::GetDeviceOffset() {
    return _deviceOffset;
}

bool GraphicPort::RecordBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) {
    if (!_currentPath) return false;
    _currentPath->AddLast(new BezierObject(h0, v0, h1, v1, h2, v2, h3, v3));
    return true;
}
