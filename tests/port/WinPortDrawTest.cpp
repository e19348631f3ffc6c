/*
 * Draws lines, frames, polygons, curves and paths through a port onto a small bitmap and reads the
 * inked pixels back. The fixtures differ in ratio: one makes a page unit a pixel, so expected
 * bounds can be read from the arguments, and the other uses the score window's ratio to show
 * truncation and zoom. Each attaches the surface's device context with SetHDC before anything is
 * drawn. Ink bounds leave out their right and bottom edge, so {2, 5, 10, 6} is a row of 8 pixels.
 */
#include "port/GraphicPath.h"
#include "port/WinPort.h"
#include "support/StoreFixture.h"
#include "support/StrokeProbe.h"
#include "support/Surface.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// A port on a surface whose page units are device pixels (ratio 1:1 at zoom 100).
struct PixelPort : Surface {
    // Zoom 100 cancels the percentage in the conversion. The surface holds the context the port
    // draws on, and as a base it is built before the port and destroyed after it.
    PixelPort() : Surface(64, 64), port(nullptr, 1, 1, 1, 1) {
        port._zoomRatio = 100;
        port.SetHDC(&dc);
    }
    std::string Row(int y, int from, int to) const {
        std::string s;
        for (int x = from; x < to; ++x)
            s += Ink(x, y) ? '#' : '.';
        return s;
    }
    std::string Column(int x, int from, int to) const {
        std::string s;
        for (int y = from; y < to; ++y)
            s += Ink(x, y) ? '#' : '.';
        return s;
    }
    WinPort port;
};

// The score window's ratio: 1500 page units are 72 pixels at zoom 100.
struct WindowPort : Surface {
    explicit WindowPort(int16_t zoom) : Surface(64, 64), port(nullptr, 1500, 1500, 72, 72) {
        port._zoomRatio = zoom;
        port.SetHDC(&dc);
    }
    WinPort port;
};
} // namespace

TEST(WinPortDraw, LineLeavesOutItsEndPixel) {
    PixelPort p;
    p.port.SetPenSize(1, 1);
    p.port.DrawLine(2, 5, 10, 5);
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{2, 5, 10, 6}));
    EXPECT_EQ(p.dc.CurrentPen().GetStyle(), gdi::Pen::StockBlack().GetStyle());
}

TEST(WinPortDraw, FrameRectLeavesOutRightAndBottomEdge) {
    PixelPort p;
    p.port.FrameRect(13, 9, 3, 4, true); // corners exchanged when right < left
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{3, 4, 13, 9}));
    EXPECT_FALSE(p.Ink(6, 6));
}

TEST(WinPortDraw, ThickVerticalLineKeepsTheRightHalfOfItsStroke) {
    PixelPort p;
    p.port.SetPenSize(4, 4);
    p.port.DrawLine(10, 2, 10, 12);
    // A 4 wide stroke around x = 10 covers 8 to 11; clipping cuts off 8 and 9 and leaves 10 and
    // 11.
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{10, 2, 12, 12}));
    // The clip region stays in the context after the line, so it has to be wide open again or
    // later drawing would be cut.
    gdi::Region clip;
    ASSERT_TRUE(p.dc.GetClipRegion(clip));
    EXPECT_EQ(clip, gdi::Region(gdi::IntRect{-32000, -32000, 32000, 32000})) << "left open afterwards";

    p.Clear();
    p.port.SetPenSize(4, 4);
    p.port.DrawLine(5, 30, 25, 30); // other lines: ends cut flush
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{5, 28, 25, 32}));

    p.Clear();
    p.port.SetPenSize(1, 1);
    p.port.DrawLine(40, 2, 40, 12);
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{40, 2, 41, 12})) << "thin lines are not clipped";
}

TEST(WinPortDraw, PenSizeAndColourWidths) {
    PixelPort p;
    // A first size of 0 leaves the width to the second, with square ends. With 2 and 5 the pen is
    // 2 wide with flat ends, while PenWidth answers 5.
    p.port.SetPenSize(0, 3);
    EXPECT_EQ(p.port.PenWidth(), 3);
    EXPECT_EQ(p.port.Pen()->Width(), 3);
    EXPECT_EQ(p.port.Pen()->GetCap(), gdi::Pen::Cap::Square);
    p.port.SetPenSize(2, 5);
    EXPECT_EQ(p.port.PenWidth(), 5);
    EXPECT_EQ(p.port.Pen()->Width(), 2);
    EXPECT_EQ(p.port.Pen()->GetCap(), gdi::Pen::Cap::Flat);

    WindowPort w(100);
    w.port.SetPenSize(0, 63); // 63 units are 3 pixels
    EXPECT_EQ(w.port.PenWidth(), 3);
    const PortColor red = gdi::MakeColor(255, 0, 0);
    w.port.SetPenColor(&red); // converts the stored 3 pixels once more: 0
    EXPECT_EQ(w.port.Pen()->Width(), 0);
    EXPECT_EQ(w.port.Pen()->GetColor(), red);
    // The pen colour also becomes the context's text colour.
    EXPECT_EQ(w.dc.TextColor(), red);
}

TEST(WinPortDraw, DashedLines) {
    struct Case {
        int startH, startV, endH, endV, dash, gap;
        std::string pixels;
    };
    // Dash and gap repeat from the start, every 6 pixels for 4/2, and the last dash is cut at the
    // line's end: the one from 18 keeps 2 of its 4 pixels.
    const Case cases[] = {
        {0, 5, 20, 5, 4, 2, "####..####..####..##"},
        {0, 5, 20, 5, 5, 5, "#####.....#####....."},
        {0, 5, 20, 5, 30, 2, "####################"},
        {20, 5, 0, 5, 4, 2, "...................."}, // right to left: nothing
        {0, 5, 20, 9, 4, 2, "...................."}, // slanted: nothing
    };
    for (const Case& c : cases) {
        PixelPort p;
        p.port.SetPenSize(1, 1);
        p.port.DrawDashedLine(c.startH, c.startV, c.endH, c.endV, c.dash, c.gap);
        EXPECT_EQ(p.Row(5, 0, 20), c.pixels) << c.dash << "/" << c.gap;
    }
    PixelPort p;
    p.port.SetPenSize(1, 1);
    p.port.DrawDashedLine(7, 0, 7, 10, 3, 1);
    EXPECT_EQ(p.Column(7, 0, 10), "###.###.##");
}

TEST(WinPortDraw, DashedLineAtAZoomWhereDashAndGapVanishStillEnds) {
    for (int16_t zoom : {1, 0}) {
        WindowPort w(zoom);
        // At zoom 1 the line is 72 pixels long, but 10 units are 0.0048 pixels and become 0. Dash
        // and gap then add up to 0, and a loop stepping by them would never reach the end.
        w.port.DrawDashedLine(0, 0, 150000, 0, 10, 10);
        w.port.DrawDashedLine(0, 0, 0, 150000, 10, 10);
        EXPECT_EQ(w.InkCount(), 0) << zoom;
    }
}

TEST(WinPortDrawDeathTest, DashedVerticalLineUpwards) {
    PixelPort p;
    // Going up is a program error, unlike a horizontal line from right to left, which draws
    // nothing.
    EXPECT_DEATH(p.port.DrawDashedLine(7, 10, 7, 0, 3, 1), "p1.v<=p2.v, file WinPort");
}

TEST(WinPortDraw, UnscaledRectanglesKeepTheirPixelSizeAtEveryZoom) {
    for (int16_t zoom : {50, 100, 105, 200, 400}) {
        WindowPort w(zoom);
        // The last argument false keeps the zoom out of the size: 100 * 72 / 1500 is 4.8 at each
        // zoom.
        w.port.FrameRect(0, 0, 100, 100, false);
        gdi::IntRect ink = w.InkBounds();
        EXPECT_EQ(ink.right - ink.left, 4) << zoom; // 4.8 pixels, truncated
        EXPECT_EQ(ink.bottom - ink.top, 4) << zoom;
    }
    WindowPort w(0);
    w.port.FrameRect(0, 0, 100, 100, false); // a zoom of 0 never divides
    EXPECT_EQ(w.InkCount(), 0);
}

TEST(WinPortDraw, PaintPolygonConvertsTheCallersVertices) {
    PixelPort p;
    p.port.SetOrigin(10, 10);
    p.port.SetDeviceOffset(5, 5);
    Point vertices[] = {{10, 10}, {30, 10}, {30, 30}};
    p.port.PaintPolygon(vertices, 3);
    // The conversion overwrites the caller's array: 10 - 10 (origin) + 5 (offset) is 5, and 30
    // becomes 25. The array no longer holds page units afterwards and must not be passed again as
    // if it did.
    EXPECT_EQ(vertices[0], (Point{5, 5}));
    EXPECT_EQ(vertices[2], (Point{25, 25}));
    EXPECT_TRUE(p.Ink(5, 5));
    EXPECT_TRUE(p.dc.CurrentBrush().IsHollow());
}

TEST(WinPortDraw, ImmediateBezierFollowsItsControlPoints) {
    PixelPort p;
    p.port.DrawBezier(0, 10, 10, 10, 20, 10, 30, 10);
    // Single-precision points truncated toward zero: 9.9999995 lands on row 9.
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{0, 9, 30, 11}));
    p.Clear();
    // Halfway, the curve is at (40 + 3 * 10 + 3 * 10 + 40) / 8 = 17.5, so its top pixel may be row
    // 17 or 18.
    p.port.DrawBezier(0, 40, 0, 10, 40, 10, 40, 40);
    gdi::IntRect ink = p.InkBounds();
    EXPECT_EQ(ink.left, 0);
    EXPECT_GE(ink.top, 17); // the curve peaks at 3/4 of the way to its control points
    EXPECT_LE(ink.top, 18);
    EXPECT_LE(ink.right, 41);
}

TEST(WinPortDraw, PathFillJoinsTheTwoCurvesIntoOneFilledCrescent) {
    PixelPort p;
    GraphicPath* path = p.port.OpenPath();
    p.port.DrawBezier(5, 30, 15, 10, 45, 10, 55, 30);
    p.port.DrawBezier(55, 30, 45, 16, 15, 16, 5, 30); // backward: from the first curve's end to its start
    p.port.ClosePath();
    EXPECT_EQ(p.InkCount(), 0) << "recording draws nothing";
    // In the middle column the upper curve is at 15 and the lower at (30 + 3 * 16 + 3 * 16 + 30) /
    // 8 = 19.5, so rows 17 and 18 are inside the crescent.
    p.port.FillPath(path);
    gdi::IntRect ink = p.InkBounds();
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 57);
    EXPECT_TRUE(p.Ink(30, 15) || p.Ink(30, 16)) << "upper curve";
    EXPECT_TRUE(p.Ink(30, 19) || p.Ink(30, 20)) << "lower curve";
    EXPECT_TRUE(p.Ink(30, 17) && p.Ink(30, 18)) << "filled between them";
    EXPECT_TRUE(p.Ink(12, 23)) << "near the ends too: the outline does not cross itself";
    p.port.DisposePath(path);
}

TEST(WinPortDrawDeathTest, ProgramErrors) {
    PixelPort p;
    EXPECT_DEATH(p.port.SetPenPattern(7), AssertionText("0", "WinPort", 143));
    EXPECT_DEATH(p.port.PaintPolygon(nullptr, 3), "pvec && n, file WinPort");
    GraphicPath* path = p.port.OpenPath();
    // One curve is too few: DrawPathOutline demands exactly two.
    p.port.DrawBezier(0, 0, 1, 1, 2, 2, 3, 3);
    p.port.ClosePath();
    EXPECT_DEATH(p.port.DrawPathOutline(path), "p->Count\\(\\) == 2, file WinPort");
    p.port.DisposePath(path);
}

// Dashed and dash-dotted pens keep the pen size's width, and every outline,
// ellipses and rounded rectangles included, shows its dashes.
TEST(WinPortDraw, DashedOutlinesOfEveryShapeKeepTheirDashesAndThePenWidth) {
    enum class Shape { Line, Frame, RoundFrame, Oval };
    const Shape shapes[] = {Shape::Line, Shape::Frame, Shape::RoundFrame, Shape::Oval};
    const char kinds[] = {GraphicPort::kSquarePen, GraphicPort::kDashedPen, GraphicPort::kDashDotPen};
    for (Shape shape : shapes)
        for (char kind : kinds)
            for (int width : {1, 6}) {
                SCOPED_TRACE(testing::Message()
                             << "shape " << int(shape) << ", pattern " << int(kind) << ", width " << width);
                Surface s(240, 140);
                WinPort port(nullptr, 1, 1, 1, 1);
                port._zoomRatio = 100;
                port.SetHDC(&s.dc);
                port.SetPenSize(width, width);
                // Setting the pattern after the size shows that it keeps the width; a pen rebuilt
                // at width 1 would fail the checks for width 6.
                port.SetPenPattern(kind);
                switch (shape) {
                case Shape::Line:
                    port.DrawLine(40, 30, 200, 30);
                    break;
                case Shape::Frame:
                    port.FrameRect(40, 30, 200, 110, true);
                    break;
                case Shape::RoundFrame:
                    port.FrameRoundRect(40, 30, 200, 110, 10, 10);
                    break;
                case Shape::Oval:
                    port.FrameOval(40, 30, 200, 110);
                    break;
                }
                const std::vector<QRect> found = StrokeProbe::Shapes(s.image, 30);
                // Dashes have to be found as one shape, or there is no single top edge to measure.
                // A failure is noted and the loop goes on, where ASSERT_EQ would end the test and
                // skip the remaining combinations.
                if (found.size() != 1u) {
                    ADD_FAILURE() << found.size() << " shapes";
                    continue;
                }
                const StrokeProbe::TopEdge edge = StrokeProbe::MeasureTopEdge(s.image, found.front());
                if (kind == GraphicPort::kSquarePen)
                    EXPECT_EQ(edge.segments, 1);
                else
                    EXPECT_GE(edge.segments, 3) << "dashes";
                EXPECT_GE(edge.thickness, width);
                EXPECT_LE(edge.thickness, width + 1);
            }
}
