#include "platform/ViewDeviceWindow.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/ScrollView.h"
#include "port/WinPort.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPaintEvent>

#include <gtest/gtest.h>

using namespace ui;

namespace {
constexpr PortColor kRed = 0x0000FF;
constexpr PortColor kBlue = 0xFF0000;

// A view drawn only through a port, as the score view is: each paint takes a
// device context and fills the client area with the current colour. It
// records the clip box of its paint contexts and the regions its viewport painted.
class PortView : public ScrollView {
public:
    PortView() : window(*this), port(&window, 1, 1, 1, 1) {
        port._zoomRatio = 100; // page units are pixels
        viewport()->installEventFilter(this);
        resize(200, 150);
        show();
        UpdateNow();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        painted = QRegion();
    }

    // Draws through the port outside a paint, as commands do.
    void Fill(const QRect& r, PortColor c) {
        port.SetHDC(window.GetDC());
        port.FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, &c, true);
        window.ReleaseDC(port.GetHDC());
        port.SetHDC(nullptr);
    }
    QColor Shown(int x, int y) { return viewport()->grab().toImage().pixelColor(x, y); }
    // The viewport repainted `r` and little more.
    bool RepaintedAbout(const QRect& r) const {
        return (painted & r) == QRegion(r) && r.adjusted(-3, -3, 3, 3).contains(painted.boundingRect());
    }

    ViewDeviceWindow window;
    WinPort port;
    PortColor colour = kBlue;
    gdi::IntRect clipBox;
    QRegion painted;

protected:
    void OnDraw(QPainter&, const QRect&) override {
        gdi::DeviceContext* dc = window.GetDC();
        dc->ClipBox(clipBox);
        port.SetHDC(dc);
        const gdi::IntRect client = window.ClientRect();
        port.FillRect(client.left, client.top, client.right, client.bottom, &colour, true);
        window.ReleaseDC(dc);
        port.SetHDC(nullptr);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return ScrollView::eventFilter(watched, event);
    }
};
} // namespace

TEST(ViewDeviceWindow, PortDrawingReachesTheWidgetAndRepaintsOnlyWhatChanged) {
    PortView view;
    EXPECT_EQ(view.window.ClientRect(),
              (gdi::IntRect{0, 0, view.ClientRect().width(), view.ClientRect().height()}));
    EXPECT_EQ(view.Shown(100, 100), QColor(Qt::blue));
    view.painted = QRegion(); // the grab painted it all

    view.Fill(QRect(10, 20, 30, 15), kRed); // outlined with the device's black pen
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.RepaintedAbout(QRect(10, 20, 30, 15)));
    EXPECT_EQ(view.Shown(10, 20), QColor(Qt::black));
    EXPECT_EQ(view.Shown(11, 21), QColor(Qt::red));
    EXPECT_EQ(view.Shown(38, 33), QColor(Qt::red));
    EXPECT_EQ(view.Shown(40, 34), QColor(Qt::blue));
}

TEST(ViewDeviceWindow, PaintContextsAreBoundedByWhatIsPainted) {
    PortView view;
    view.colour = kRed;
    view.Invalidate(QRect(10, 10, 20, 20));
    view.UpdateNow();
    EXPECT_EQ(view.clipBox, (gdi::IntRect{10, 10, 30, 30}));
    EXPECT_EQ(view.Shown(11, 11), QColor(Qt::red));
    EXPECT_EQ(view.Shown(29, 29), QColor(Qt::red));
    EXPECT_EQ(view.Shown(30, 30), QColor(Qt::blue)) << "the fill of the whole client stays inside the paint";
    EXPECT_EQ(view.Shown(5, 5), QColor(Qt::blue));
}

// A loop that keeps the context open (a drag) shows each step when it flushes.
TEST(ViewDeviceWindow, FlushShowsDrawingWhileTheContextStaysOpen) {
    PortView view;
    gdi::DeviceContext* dc = view.window.GetDC();
    view.port.SetHDC(dc);
    PortColor red = kRed;
    view.port.FillRect(50, 60, 58, 64, &red, true);
    ViewDeviceWindow::FlushAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.RepaintedAbout(QRect(50, 60, 8, 4)));
    EXPECT_TRUE(view.window.HasOpenContext());
    view.window.ReleaseDC(dc);
    EXPECT_FALSE(view.window.HasOpenContext());
    EXPECT_FALSE(view.GetSurface().IsAcquired());
}

TEST(ViewDeviceWindow, MouseInClientPixelsThroughThePort) {
    PortView view;
    QCursor::setPos(view.viewport()->mapToGlobal(QPoint(30, 40)));
    EXPECT_EQ(view.window.CursorPosition(), (gdi::IntPoint{30, 40}));
    WinPort port(&view.window, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetDeviceOffset(-6, 0); // scrolled 6 pixels to the right
    Point mouse{};
    port.GetMouse(mouse);
    EXPECT_EQ(mouse, (Point{750, 833})); // 36 and 40 pixels in page units
}
