#include "port/WinPixmap.h"
#include "platform/gdi/Bitmap.h"
#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "support/StoreFixture.h"
#include "support/Surface.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// The score window's port (1500 page units are 72 pixels at zoom 100) on a surface.
struct WindowInWinPixmapTest : Surface {
    explicit WindowInWinPixmapTest(int16_t zoom, Point offset = {0, 0})
        : Surface(160, 160), port(nullptr, 1500, 1500, 72, 72) {
        port._zoomRatio = zoom;
        port.SetDeviceOffset(offset.h, offset.v);
        port.SetHDC(&dc);
    }
    // Ink that tells every pixel from its neighbours: a different grey level per position.
    void Scribble() {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y * 13) % 251, (x * 3) % 256, (y * 5) % 256));
    }
    Rect Device(Rect page) const {
        port.ScaleRect(page);
        Point offset = const_cast<WinPort&>(port).GetDeviceOffset();
        return Rect{page.left + offset.h, page.top + offset.v, page.right + offset.h, page.bottom + offset.v};
    }
    WinPort port;
};

std::unique_ptr<WinPixmap> SaveInWinPixmapTest(WinPort& port, const Rect& r) {
    return std::unique_ptr<WinPixmap>(static_cast<WinPixmap*>(port.SaveBits(&r, 1)));
}

// A white image holding `source`'s pixels inside `r` only.
QImage OnWhite(const QImage& source, const Rect& r) {
    QImage expected(source.size(), source.format());
    expected.fill(0xFFFFFFFF);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            expected.setPixel(x, y, source.pixel(x, y));
    return expected;
}

struct CopyCase {
    int16_t zoom;
    Rect page;
    Point offset;
};
} // namespace

// A copy is as large as its rectangle in whole pixels, holds the window's pixels
// under it, and puts them back exactly where they were.
TEST(WinPixmap, SaveAndRestoreOnWholePixels) {
    const CopyCase cases[] = {
        {100, {100, 200, 1600, 1700}, {0, 0}}, // 4.8 .. 76.8 pixels
        {105, {333, 517, 1999, 1234}, {-7, 5}},
        {133, {1013, 241, 2024, 1511}, {-30, -11}},
        {47, {2021, 1999, 4007, 3333}, {3, 0}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " left " << c.page.left);
        WindowInWinPixmapTest w(c.zoom, c.offset);
        w.Scribble();
        const QImage before = w.image.copy();
        auto pixmap = SaveInWinPixmapTest(w.port, c.page);
        const Rect device = w.Device(c.page);
        ASSERT_EQ(pixmap->GetBitmap()->Width(), device.right - device.left);
        ASSERT_EQ(pixmap->GetBitmap()->Height(), device.bottom - device.top);
        EXPECT_EQ(
            pixmap->GetBitmap()->Image(),
            before.copy(device.left, device.top, device.right - device.left, device.bottom - device.top));

        w.Clear();
        w.port.RestoreBits(pixmap.get(), 1);
        EXPECT_EQ(w.image, OnWhite(before, device));
    }
}

TEST(WinPixmap, RestoreMovesByTheOriginButSaveDoesNot) {
    WindowInWinPixmapTest w(100);
    w.Scribble();
    const QImage before = w.image.copy();
    w.port.SetOrigin(-500, -1000); // 24 and 48 pixels
    auto pixmap = SaveInWinPixmapTest(w.port, Rect{0, 0, 500, 500});
    EXPECT_EQ(pixmap->GetBitmap()->Image(), before.copy(0, 0, 24, 24));
    w.Clear();
    w.port.RestoreBits(pixmap.get(), 1);
    EXPECT_EQ(w.image.copy(24, 48, 24, 24), before.copy(0, 0, 24, 24));
    EXPECT_FALSE(w.Ink(23, 60));
}

// Lines, text and shapes drawn into a copy that starts between two pixels
// fall on the pixels they take on the window.
TEST(WinPixmap, DrawingLandsOnTheWindowsPixels) {
    for (int16_t zoom : {100, 105, 133, 47}) {
        for (int left : {1013, 1000, 77, 1036}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " left " << left);
            WindowInWinPixmapTest direct(zoom, {-5, 0});
            auto draw = [](GraphicPort& port) {
                PortColor black = 0;
                port.SetPenSize(1, 1);
                port.SetPenColor(&black);
                port.DrawLine(1600, 300, 1600, 2000);
                port.DrawLine(1520, 1777, 2700, 1777);
                port.DrawDashedLine(1490, 2100, 2900, 2100, 100, 60);
                port.SetFontName("DejaVu Sans");
                port.SetTextSize(300);
                port.DrawString("Ab", 1700, 1400);
                port.DrawChar('x', 2300, 1400, 'l');
                // A handle's square, framed and filled at its unscaled size, and a head.
                port.FrameRect(1637, 1501, 1637 + 100, 1501 + 100, false);
                port.FillRect(2219, 1619, 2219 + 100, 1619 + 100, &black, false);
                port.FrameRect(1841, 413, 2462, 1029, true);
                port.FillOval(2511, 1811, 2847, 2013, &black);
                // A curve, a closed path of two curves filled, a polygon, and
                // a line clipped to a rectangle, as slurs, ties and tuplets draw.
                port.DrawBezier(1510, 2250, 1900, 1950, 2400, 1950, 2950, 2230);
                GraphicPath* path = port.OpenPath();
                port.DrawBezier(1530, 380, 1900, 240, 2500, 240, 2980, 380);
                port.DrawBezier(2980, 380, 2500, 320, 1900, 320, 1530, 380);
                port.ClosePath();
                port.FillPath(path);
                port.DisposePath(path);
                Point corners[] = {{2050, 500}, {2990, 610}, {2600, 1150}};
                port.PaintPolygon(corners, 3);
                WRegion* clip = port.NewRegion();
                Point topLeft{1543, 1013}, bottomRight{2017, 1333};
                port.RectRegion(clip, &topLeft, &bottomRight);
                port.SetClip(clip);
                port.DrawLine(1450, 1050, 2900, 1300);
                Point far{-100000, -100000}, farther{100000, 100000};
                port.RectRegion(clip, &far, &farther);
                port.SetClip(clip);
                delete clip;
            };
            draw(direct.port);
            ASSERT_GT(direct.InkCount(), 50);
            const Rect page{left, 211, 3100, 2400};
            WindowInWinPixmapTest copied(zoom, {-5, 0});
            auto pixmap = SaveInWinPixmapTest(copied.port, page);
            draw(*pixmap);
            copied.port.RestoreBits(pixmap.get(), 1);
            EXPECT_EQ(copied.image, direct.image);
        }
    }
}

// The drag's composition: a copy of the window, the clean background of an
// older copy put back into it, then a piece cut out of it again.
TEST(WinPixmap, CopiesBetweenPixmaps) {
    WindowInWinPixmapTest w(105, {-3, 2});
    w.Scribble();
    const QImage scribbled = w.image.copy();
    auto background = SaveInWinPixmapTest(w.port, Rect{300, 300, 1200, 1100});
    w.Clear();
    auto compose = SaveInWinPixmapTest(w.port, Rect{700, 0, 2000, 1500}); // all white
    compose->RestoreBits(background.get(), 1);

    const Rect from = w.Device(Rect{300, 300, 1200, 1100});
    const Rect to = w.Device(Rect{700, 0, 2000, 1500});
    const Rect overlap = from.RectSect(to);
    const QImage& composed = compose->GetBitmap()->Image();
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x) {
            bool inside = x >= overlap.left && x < overlap.right && y >= overlap.top && y < overlap.bottom;
            ASSERT_EQ(composed.pixel(x - to.left, y - to.top), inside ? scribbled.pixel(x, y) : 0xFFFFFFFFu)
                << x << "," << y;
        }

    // A piece cut out of the composition holds what the composition held there,
    // and covers only the part of its rectangle inside the composition.
    const Rect pieceRect{1000, 500, 2500, 1000};
    auto piece = std::unique_ptr<WinPixmap>(static_cast<WinPixmap*>(compose->SaveBits(&pieceRect, 1)));
    const Rect p = w.Device(pieceRect);
    Rect pieceScaled = pieceRect, composeScaled{700, 0, 2000, 1500};
    w.port.ScaleRect(pieceScaled);
    w.port.ScaleRect(composeScaled);
    EXPECT_EQ(piece->CoveredRegion(), gdi::Region(gdi::IntRect{pieceScaled.left, pieceScaled.top,
                                                               composeScaled.right, pieceScaled.bottom}));
    EXPECT_EQ(piece->GetBitmap()->Image().copy(0, 0, to.right - p.left, p.bottom - p.top),
              composed.copy(p.left - to.left, p.top - to.top, to.right - p.left, p.bottom - p.top));

    // Pixmaps that share no pixel copy nothing.
    auto far = SaveInWinPixmapTest(w.port, Rect{2500, 2500, 3000, 3000});
    const QImage farBefore = far->GetBitmap()->Image().copy();
    far->RestoreBits(background.get(), 1);
    EXPECT_EQ(far->GetBitmap()->Image(), farBefore);
}

// An open path holds its curves in page units, as the window's does: the copy
// moves them onto its pixels only when the path is drawn.
TEST(WinPixmap, OpenPathReceivesCurvesAsTheWindowsWould) {
    WindowInWinPixmapTest w(100);
    auto pixmap = SaveInWinPixmapTest(w.port, Rect{100, 200, 1600, 1700});
    GraphicPath* path = pixmap->OpenPath();
    pixmap->DrawBezier(100, 200, 300, 400, 500, 600, 700, 800);
    ASSERT_EQ(path->Count(), 1);
    auto* curve = static_cast<BezierObject*>(path->First());
    EXPECT_EQ((Rect{curve->_h0, curve->_v0, curve->_h3, curve->_v3}), (Rect{100, 200, 700, 800}));
    EXPECT_DEATH(pixmap->DrawPathOutline(path), "!_currentPath, file WinPixmap");
    pixmap->ClosePath();
    pixmap->DisposePath(path);
}

TEST(WinPixmap, AnswersAndProgramErrors) {
    WindowInWinPixmapTest w(100);
    auto pixmap = SaveInWinPixmapTest(w.port, Rect{0, 0, 1500, 1500});
    Point p{5, 5};
    pixmap->QueryPoint(p, 1, 2, 3);
    EXPECT_EQ(p, (Point{0, 0}));
    EXPECT_EQ(pixmap->CopyRegion(nullptr), nullptr);
    pixmap->SetOrigin(10, 20);
    EXPECT_EQ(pixmap->InnerPort().GetOrigin(), (Point{10, 20}));

    const Rect empty{100, 100, 100, 200};
    const Rect inverted{100, 200, 50, 300};
    const Rect thin{100, 100, 104, 200}; // less than a pixel wide at zoom 100
    EXPECT_DEATH(w.port.SaveBits(&empty, 1), "scaledRect.left < scaledRect.right, file WinPixmap");
    EXPECT_DEATH(w.port.SaveBits(&inverted, 1), "scaledRect.left < scaledRect.right, file WinPixmap");
    EXPECT_DEATH(w.port.SaveBits(&thin, 1), "scaledRect.left < scaledRect.right, file WinPixmap");
    EXPECT_DEATH(pixmap->NewFont("Arial"), AssertionText("0", "WinPixmap", 94));
    EXPECT_DEATH(pixmap->StillDown(), AssertionText("0", "WinPixmap", 372));
    EXPECT_DEATH(pixmap->OffsetRegion(nullptr, 1, 1), AssertionText("0", "WinPixmap", 340));
    EXPECT_DEATH(pixmap->EmptyHook1(0), AssertionText("0", "WinPixmap", 360));
}
