#pragma once

#include "platform/gdi/DeviceWindow.h"

#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

namespace gdi {
class DeviceContext;
}

// A scrolling view as the window of the drawing code: its client area and the
// cursor in its device pixels, and device contexts on its surface. Taking a
// device context (GetDC) takes the view's surface; the context draws through
// the surface's painter and marks the pixels each call changes, and releasing
// it (ReleaseDC) makes the view show them. A context taken while the view
// paints is bounded by what is being painted and starts with that as its clip
// region, as a paint context does.
class ViewDeviceWindow : public gdi::DeviceWindow {
public:
    explicit ViewDeviceWindow(ui::ScrollView& view);
    ~ViewDeviceWindow() override;
    ViewDeviceWindow(const ViewDeviceWindow&) = delete;
    ViewDeviceWindow& operator=(const ViewDeviceWindow&) = delete;

    ui::ScrollView& View() const { return _view; }
    gdi::IntRect ClientRect() const override;
    gdi::IntPoint CursorPosition() const override;
    gdi::IntPoint PressPosition() const override;
    gdi::IntPoint ReleasePosition() const override;

    // A new context in its default state; each one needs its ReleaseDC.
    gdi::DeviceContext* GetDC();
    // Releases a context of this window (others are ignored) and shows what changed.
    void ReleaseDC(gdi::DeviceContext* dc);
    bool HasOpenContext() const { return !_open.empty(); }

    // Shows what the open contexts changed so far, while they stay open.
    void Flush();
    // Flush of every window: polling loops call it before they let events in,
    // so that what a drag draws shows at once.
    static void FlushAll();

private:
    ui::ScrollView& _view;
    std::vector<std::unique_ptr<gdi::DeviceContext>> _open;
};
