/*
 * Lends device contexts on a scroll view's surface and keeps ownership of them until they are
 * released. Drawing goes through the view's painter, while a listener on each context marks the
 * changed pixels on the surface, which Flush or the release then shows. Every window also enters
 * itself in a shared list for FlushAll, so the list holds only living windows.
 */
#include "platform/ViewDeviceWindow.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

using namespace ui;

namespace {
std::vector<ViewDeviceWindow*>& Windows() {
    static std::vector<ViewDeviceWindow*> windows;
    return windows;
}
} // namespace

ViewDeviceWindow::ViewDeviceWindow(ScrollView& view) : _view(view) {
    Windows().push_back(this);
}

ViewDeviceWindow::~ViewDeviceWindow() {
    // ReleaseDC erases the entry, which ends the loop. It also calls the view, so the view must
    // outlive this window.
    while (!_open.empty())
        ReleaseDC(_open.back().get());
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

gdi::IntRect ViewDeviceWindow::ClientRect() const {
    const QRect client = _view.ClientRect();
    // The right and bottom edges lie one past the last pixel: left 0 and width 100 give 100, where
    // QRect::right() would give 99.
    return gdi::IntRect{client.left(), client.top(), client.left() + client.width(),
                        client.top() + client.height()};
}

gdi::IntPoint ViewDeviceWindow::CursorPosition() const {
    const QPoint cursor = _view.CursorPosition();
    return gdi::IntPoint{cursor.x(), cursor.y()};
}

gdi::IntPoint ViewDeviceWindow::PressPosition() const {
    const QPoint press = _view.PressPosition();
    return gdi::IntPoint{press.x(), press.y()};
}

gdi::IntPoint ViewDeviceWindow::ReleasePosition() const {
    const QPoint release = _view.ReleasePosition();
    return gdi::IntPoint{release.x(), release.y()};
}

gdi::DeviceContext* ViewDeviceWindow::GetDC() {
    Surface& surface = _view.GetSurface();
    // Must be read before GetDrawContext takes the surface, or the first context could not be told
    // from a nested one.
    const bool first = !surface.IsAcquired();
    QPainter* painter = _view.GetDrawContext();
    // The context marks every change it makes: from here on only marked
    // pixels need showing, not the whole surface.
    if (first) surface.MarkDirty(QRegion());
    auto dc = std::make_unique<gdi::DeviceContext>(&surface.Image(), this);
    dc->SetPainter(painter);
    dc->SetChangeListener([&surface](const gdi::IntRect& r) {
        surface.MarkDirty(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    });
    if (painter->hasClipping()) {
        gdi::Region painted;
        // The painter reports its clip in logical coordinates; its transform turns that into the
        // device pixels the context works in.
        painted.SetArea(painter->transform().map(painter->clipRegion()));
        dc->SelectClipRegion(&painted);
    }
    _open.push_back(std::move(dc));
    return _open.back().get();
}

void ViewDeviceWindow::ReleaseDC(gdi::DeviceContext* dc) {
    auto found =
        std::find_if(_open.begin(), _open.end(), [dc](const auto& open) { return open.get() == dc; });
    if (found == _open.end()) return;
    // Destroys the context while its painter is still held; only then is the painter given back to
    // the view.
    _open.erase(found);
    _view.ReleaseDrawContext();
}

void ViewDeviceWindow::Flush() {
    if (!_open.empty()) _view.GetSurface().Flush();
}

void ViewDeviceWindow::FlushAll() {
    for (ViewDeviceWindow* window : Windows())
        window->Flush();
}
