/*
 * Checks the arithmetic and the state a port keeps between calls: conversion between page units
 * and device pixels, the saved offset and device context, rectangle operations and path recording.
 * A page value becomes value * numerator * zoom / (denominator * 100) pixels, truncated toward
 * zero, and both directions lose the fraction. Between OpenPath and ClosePath curves go into the
 * current path and not to the device; DrawPath replays them through the port. A path stays with
 * the caller after ClosePath and must be closed before DisposePath. RecordingPort logs the drawing
 * calls, so the tests compare call text and not pixels.
 */
#include "platform/gdi/DeviceContext.h"
#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/HandedDeviceContext.h"
#include "port/LineObject.h"
#include "port/SavedDeviceOffset.h"
#include "port/WinPort.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

TEST(GraphicPort, NewPortStartsAtZoom105) {
    RecordingPort port;
    EXPECT_EQ(port._zoomRatio, 105);
    EXPECT_EQ(port.GetOrigin(), (Point{0, 0}));
    EXPECT_EQ(port.GetDeviceOffset(), (Point{0, 0}));
    EXPECT_EQ(port.CurrentPath(), nullptr);
}

TEST(GraphicPort, ScaleToDeviceTable) {
    struct Case {
        int32_t denom, numer;
        int16_t zoom;
        int32_t page, device;
    };
    // 12180 * 72 / 1500 is 584.64 and gives 584; at zoom 400 one unit is 0.192 pixels and
    // vanishes, while 6 units are 1.152 and give 1.
    const Case cases[] = {
        {1500, 72, 105, 1500, 75},                            // 75.6 truncated
        {1500, 72, 100, 1500, 72},   {1500, 72, 100, -20, 0}, // toward zero, not down
        {1500, 72, 100, -1500, -72}, {1500, 72, 100, 12180, 584}, {1500, 72, 50, 100, 2},
        {1512, 600, 100, 1512, 600}, {1500, 72, 400, 1, 0},       {1500, 72, 400, 6, 1},
        {1500, 72, 0, 1500, 0},
    };
    for (const Case& c : cases) {
        RecordingPort port(c.denom, c.numer);
        port._zoomRatio = c.zoom;
        int32_t v = c.page;
        port.ScaleToDevice(v);
        EXPECT_EQ(v, c.device) << c.page << " at zoom " << c.zoom;
    }
}

TEST(GraphicPort, ScaleFromDeviceIsNotTheInverse) {
    struct Case {
        int16_t zoom;
        int32_t device, page;
    };
    // 75 pixels at zoom 105 are 75 * 1500 * 100 / (72 * 105) = 1488.09, cut to 1488. Zoom 0 would
    // divide by zero, so it has to answer 0.
    const Case cases[] = {{100, 72, 1500}, {105, 75, 1488}, {100, 1, 20}, {100, -1, -20}, {0, 72, 0}};
    for (const Case& c : cases) {
        RecordingPort port;
        port._zoomRatio = c.zoom;
        int32_t v = c.device;
        port.ScaleFromDevice(v);
        EXPECT_EQ(v, c.page) << c.device << " at zoom " << c.zoom;
    }
    RecordingPort port; // 1500 -> 75 -> 1488: back on the page value of the pixel
    int32_t v = 1500;
    port.ScaleToDevice(v);
    port.ScaleFromDevice(v);
    EXPECT_EQ(v, 1488);
}

TEST(GraphicPort, ScaleRectAndPoint) {
    RecordingPort port;
    port._zoomRatio = 100;
    // Each edge is scaled by itself: right stays less than left, and the corners are not put in
    // order.
    Rect r{1500, 3000, -1500, 0};
    port.ScaleRect(r);
    EXPECT_EQ(r, (Rect{72, 144, -72, 0}));
    Point p{3000, 1500};
    // The point is converted in place, and the result is the address of its v field.
    int32_t* v = port.ScalePoint(p);
    EXPECT_EQ(p, (Point{144, 72}));
    EXPECT_EQ(v, &p.v);
}

TEST(GraphicPort, ASavedDeviceOffsetComesBackAtTheScopesEnd) {
    RecordingPort port;
    port.SetDeviceOffset(-22, -34);
    {
        // The guard takes the offset when it is built, so whatever is set inside the scope is
        // undone by its destructor.
        SavedDeviceOffset saved(port);
        EXPECT_EQ(saved.Offset(), (Point{-22, -34}));
        port.ClearDeviceOffset();
        port.SetDeviceOffset(5, 6);
    }
    EXPECT_EQ(port.GetDeviceOffset(), (Point{-22, -34}));
}

TEST(GraphicPort, AHandedDeviceContextGoesBackAtTheScopesEnd) {
    WinPort port(nullptr, 1500, 1500, 72, 72);
    gdi::DeviceContext outer, inner;
    port.SetHDC(&outer);
    {
        HandedDeviceContext handed(port, &inner);
        EXPECT_EQ(port.GetHDC(), &inner);
    }
    EXPECT_EQ(port.GetHDC(), &outer);
}

TEST(Rect, EmptyUnionAndSection) {
    struct Case {
        Rect a, b, unionAB, sectAB;
    };
    // Right and bottom are exclusive, so rectangles that only touch share nothing. An empty or
    // inverted rectangle adds nothing to a union, and an empty section comes back as all zeros.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}, {0, 0, 0, 0}}, // touching only
        {{3, 3, 3, 9}, {7, 7, 7, 7}, {3, 3, 3, 9}, {0, 0, 0, 0}},        // both empty: the first
        {{0, 0, 10, 10}, {4, 4, 2, 2}, {0, 0, 10, 10}, {0, 0, 0, 0}},    // other empty
        {{8, 8, 1, 1}, {1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}},        // this empty
        {{-5, -5, 5, 5}, {-2, -8, 2, 8}, {-5, -8, 5, 8}, {-2, -5, 2, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.RectUnion(c.b), c.unionAB);
        EXPECT_EQ(c.a.RectSect(c.b), c.sectAB);
    }
    EXPECT_TRUE((Rect{0, 0, 0, 5}).EmptyRect());
    EXPECT_FALSE((Rect{0, 0, 1, 1}).EmptyRect());
}

TEST(GraphicPort, OpenPathRecordsCurvesUnconverted) {
    RecordingPort port;
    // With a nonzero origin, a path that converted its curves while recording would hold shifted
    // values below.
    port.SetOrigin(100, 100);
    GraphicPath* path = port.OpenPath();
    EXPECT_EQ(port.CurrentPath(), path);
    port.DrawBezier(0, 0, 10, -20, 30, -20, 40, 0);
    port.DrawBezier(0, 5, 10, -10, 30, -10, 40, 5);
    port.ClosePath();
    EXPECT_EQ(port.CurrentPath(), nullptr);
    EXPECT_TRUE(port.CallsNamed("DrawBezier").empty()) << "recorded, not drawn";
    ASSERT_EQ(path->Count(), 2);
    auto* first = dynamic_cast<BezierObject*>(path->First());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_h1, 10);
    EXPECT_EQ(first->_v1, -20);

    port.DrawPath(path);
    ASSERT_EQ(port.CallsNamed("DrawBezier").size(), 2u);
    EXPECT_EQ(port.CallsNamed("DrawBezier")[1].ToString(), "DrawBezier(0,5,10,-10,30,-10,40,5)");
    port.DisposePath(path);
}

// Drawing the path that is still open draws its curves: they are not
// recorded into it a second time, and the path stays open and keeps
// recording what comes after.
TEST(GraphicPort, DrawingTheOpenPathDrawsItsCurvesAndKeepsThePath) {
    RecordingPort port;
    GraphicPath* path = port.OpenPath();
    port.DrawBezier(0, 0, 1, 1, 2, 2, 3, 3);
    port.DrawBezier(4, 4, 5, 5, 6, 6, 7, 7);
    port.DrawPath(path);
    EXPECT_EQ(path->Count(), 2);
    ASSERT_EQ(port.CallsNamed("DrawBezier").size(), 2u);
    EXPECT_EQ(port.CallsNamed("DrawBezier")[1].ToString(), "DrawBezier(4,4,5,5,6,6,7,7)");
    EXPECT_EQ(port.CurrentPath(), path);
    port.DrawBezier(8, 8, 9, 9, 10, 10, 11, 11);
    EXPECT_EQ(path->Count(), 3);
    // The third curve was only recorded, so the log still holds the two from DrawPath.
    EXPECT_EQ(port.CallsNamed("DrawBezier").size(), 2u);
    port.ClosePath();
    port.DisposePath(path);
}

TEST(GraphicPort, DisposingAnEmptyPathAndElementBounds) {
    RecordingPort port;
    GraphicPath* path = port.OpenPath();
    port.ClosePath();
    EXPECT_EQ(path->First(), nullptr);
    port.DisposePath(path);

    Rect bounds;
    BezierObject curve(0, 0, 10, -50, 30, 60, 40, 0);
    curve.Bounds(bounds);
    EXPECT_EQ(bounds, (Rect{0, -50, 40, 60})) << "the control points, not the curve";
    // Runs from right to left: Bounds puts the ends in order, but Draw keeps the direction.
    LineObject line(30, 5, 10, 25);
    line.Bounds(bounds);
    EXPECT_EQ(bounds, (Rect{10, 5, 30, 25}));
    line.Draw(port);
    EXPECT_EQ(port.Log().back(), "DrawLine(30,5,10,25)");
}

TEST(GraphicPortDeathTest, DisposingTheOpenPath) {
    RecordingPort port;
    GraphicPath* path = port.OpenPath();
    EXPECT_DEATH(port.DisposePath(path), "_currentPath != p, file GraphicPort");
    // The failing DisposePath ran in a child process, so here the path is still open and has to be
    // closed before it can be freed.
    port.ClosePath();
    port.DisposePath(path);
}
