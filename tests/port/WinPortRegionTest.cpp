/*
 * Checks WinPort's region calls on a 64 by 64 surface: combining, comparing and moving regions,
 * converting points, inverting, xoring, clipping, and marking a selection with the mouse. Regions
 * are judged either by probing single points or by the bounds of the ink left on the surface. The
 * selection tests put a scripted mouse in place twice, as the window of the device context and as
 * the installed PortInput, and set the global ClickAnchor, all before TrackSelection runs. Origin,
 * device offset and zoom are state of the port, so the moment a region is built or used decides
 * the result.
 */
#include "platform/gdi/DeviceWindow.h"
#include "port/ClickAnchor.h"
#include "port/PortInput.h"
#include "port/WinPort.h"
#include "port/WinRegion.h"
#include "support/StoreFixture.h"
#include "support/Surface.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// A port whose page units are device pixels at zoom 100, on a surface.
struct RegionPort : Surface {
    // Surface is the base, so its dc exists before the port takes it and outlives the port.
    RegionPort() : Surface(64, 64), port(nullptr, 1, 1, 1, 1) {
        port._zoomRatio = 100;
        port.SetHDC(&dc);
    }
    // RectRegion rewrites the points it is given, so it gets local ones. The port's current origin
    // and device offset go into the result; callers that want plain coordinates set both to zero
    // first.
    std::unique_ptr<WRegion> Rect(int left, int top, int right, int bottom) {
        std::unique_ptr<WRegion> r(port.NewRegion());
        Point a{left, top}, b{right, bottom};
        port.RectRegion(r.get(), &a, &b);
        return r;
    }
    bool Hit(WRegion* r, int h, int v) {
        Point p{h, v};
        return port.PointInRegion(r, &p);
    }
    WinPort port;
};
} // namespace

TEST(WinPortRegion, AlgebraAndHitTests) {
    RegionPort p;
    auto a = p.Rect(0, 0, 10, 10);
    auto b = p.Rect(5, 5, 15, 15);
    std::unique_ptr<WRegion> both(p.port.UnionRegions(a.get(), b.get()));
    std::unique_ptr<WRegion> diff(p.port.DiffRegions(a.get(), b.get()));
    std::unique_ptr<WRegion> sect(p.port.SectRegions(a.get(), b.get()));
    struct Case {
        int h, v;
        bool inUnion, inDiff, inSect;
    };
    // Left and top edges belong to a region, right and bottom edges do not: (10,5) is outside a,
    // which ends at column 9, but inside b. (12,2) lies within the bounds of the union yet in
    // neither square, so a union that merely grew its rectangle would fail here.
    const Case cases[] = {
        {2, 2, true, true, false},    {7, 7, true, false, true},     {12, 12, true, false, false},
        {12, 2, false, false, false}, {10, 5, true, false, false},   {9, 9, true, false, true},
        {10, 10, true, false, false}, {15, 15, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.Hit(both.get(), c.h, c.v), c.inUnion) << c.h << "," << c.v;
        EXPECT_EQ(p.Hit(diff.get(), c.h, c.v), c.inDiff) << c.h << "," << c.v;
        EXPECT_EQ(p.Hit(sect.get(), c.h, c.v), c.inSect) << c.h << "," << c.v;
    }
    std::unique_ptr<WRegion> reversed(p.port.UnionRegions(b.get(), a.get()));
    EXPECT_TRUE(p.port.EqualRegions(both.get(), reversed.get()));
    EXPECT_FALSE(p.port.EqualRegions(a.get(), b.get()));
    std::unique_ptr<WRegion> copy(p.port.CopyRegion(a.get()));
    EXPECT_TRUE(p.port.EqualRegions(copy.get(), a.get()));
    // The copy now covers columns 3 to 12, so column 12 is its last one, while a still ends at 9.
    p.port.OffsetRegion(copy.get(), 3, 0);
    EXPECT_TRUE(p.Hit(copy.get(), 12, 2));
    EXPECT_FALSE(p.Hit(a.get(), 12, 2)) << "the copy is its own";
    p.port.SetEmptyRegion(copy.get());
    EXPECT_TRUE(p.port.EmptyRegion(copy.get()));
}

TEST(WinPortRegion, ShapesConvertTheCallersPoints) {
    RegionPort p;
    p.port.SetOrigin(10, 10);
    p.port.SetDeviceOffset(1, 2);
    std::unique_ptr<WRegion> r(p.port.NewRegion());
    Point a{10, 10}, b{30, 30};
    p.port.RectRegion(r.get(), &a, &b);
    // Origin off, device offset on: 10 - 10 + 1 = 1 across and 10 - 10 + 2 = 2 down.
    EXPECT_EQ(a, (Point{1, 2}));
    EXPECT_EQ(b, (Point{21, 22}));
    p.port.RectRegion(r.get(), &a, &b); // converted once more
    // The points already converted are taken as page points again: 1 - 10 + 1 = -8 and 2 - 10 + 2
    // = -6.
    EXPECT_EQ(a, (Point{-8, -6}));

    // Hit tests scale the point only: no origin, no offset.
    Point a2{0, 0}, b2{20, 20};
    p.port.SetOrigin(0, 0);
    p.port.SetDeviceOffset(0, 0);
    p.port.OvalRegion(r.get(), &a2, &b2);
    // The origin moves after the ellipse is made; were it applied to the probe, (10,10) would miss
    // the centre.
    p.port.SetOrigin(100, 100);
    EXPECT_TRUE(p.Hit(r.get(), 10, 10));
    EXPECT_FALSE(p.Hit(r.get(), 1, 1)) << "corner of the rectangle lies outside the ellipse";

    // The order joins every second tip, so the edges cross and go round the centre twice, but
    // round each tip once.
    Point star[] = {{32, 2}, {50, 58}, {4, 22}, {60, 22}, {14, 58}};
    p.port.SetOrigin(0, 0);
    p.port.PolygonRegion(r.get(), star, 5);
    EXPECT_FALSE(p.Hit(r.get(), 32, 32)) << "even-odd: the centre of a star is outside";
    EXPECT_TRUE(p.Hit(r.get(), 32, 10));
}

TEST(WinPortRegion, InvertXorAndClip) {
    RegionPort p;
    auto r = p.Rect(0, 0, 4, 2);
    p.port.SetDeviceOffset(10, 20);
    p.port.InvertRegion(r.get());
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{10, 20, 14, 22})) << "inverted at the device offset";
    EXPECT_EQ(p.dc.ViewportOrigin(), (gdi::IntPoint{0, 0}));
    p.port.InvertRegion(r.get());
    EXPECT_EQ(p.InkCount(), 0);

    p.port.XorRegion(r.get()); // the device holds its white brush: white xor white is black
    // The device offset is still (10,20), yet the ink starts at (0,0): XorRegion does not apply
    // the offset as InvertRegion does.
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{0, 0, 4, 2}));
    EXPECT_EQ(p.dc.GetMixMode(), gdi::MixMode::Copy);

    // Cleared before the clip is built, because Rect would add the offset to its corners.
    p.port.SetDeviceOffset(0, 0);
    auto clip = p.Rect(0, 0, 32, 32);
    p.port.SetClip(clip.get());
    std::unique_ptr<WRegion> read(p.port.NewRegion());
    p.port.GetClip(read.get());
    EXPECT_TRUE(p.port.EqualRegions(read.get(), clip.get()));
}

TEST(WinPortRegion, EmptyRegionsTakeTheCurrentZoom) {
    RegionPort p;
    std::unique_ptr<WRegion> empty(p.port.NewRegion());
    // The region was made at zoom 100; being empty, it adopts the new zoom instead of failing the
    // zoom assertion.
    p.port._zoomRatio = 200;
    EXPECT_TRUE(p.port.EmptyRegion(empty.get()));
    EXPECT_EQ(static_cast<WinRegion*>(empty.get())->ZoomRatio(), 200);
}

TEST(WinPortRegionDeathTest, RegionsAreValidOnlyAtTheirZoom) {
    RegionPort p;
    auto r = p.Rect(0, 0, 10, 10);
    p.port._zoomRatio = 200;
    EXPECT_DEATH(p.port.EmptyRegion(r.get()), "_zoomRatio == macRegion._zoomRatio, file WinPort");
    EXPECT_DEATH(p.port.OffsetRegion(r.get(), 1, 1), AssertionText("0", "WinPort", 32));
    EXPECT_DEATH(p.port.UnionRegions(r.get(), nullptr), "region1 && region2, file WinPort");
    EXPECT_DEATH(p.port.SetEmptyRegion(nullptr), "theRegion, file WinPort");
    EXPECT_DEATH(p.port.CopyRegion(nullptr), "reg, file WinPort");
}

namespace {
// A mouse that moves through given client points, one per poll, with the
// button held until they run out.
struct ScriptedMouse : PortInput, gdi::DeviceWindow {
    std::vector<gdi::IntPoint> path;
    mutable size_t polls = 0;
    bool shift = false;
    bool PrimaryButtonDown() const override { return polls < path.size(); }
    bool KeyDown(Key key) const override { return key == Key::Shift && shift; }
    gdi::IntRect ClientRect() const override { return gdi::IntRect{0, 0, 64, 64}; }
    // Each read moves the script on by one point and so also decides when the button comes up.
    // Past the end the last point repeats; path must hold at least one point.
    gdi::IntPoint CursorPosition() const override { return path[std::min(polls++, path.size() - 1)]; }
};
} // namespace

namespace {
// A quick drag: the pointer is polled once at a middle point, the last move
// comes with the release (after the last poll), and the pointer moves on.
struct QuickReleaseMouse : PortInput, gdi::DeviceWindow {
    gdi::IntPoint held{20, 20};
    gdi::IntPoint released{40, 30};
    mutable int polls = 0;
    // Here the button query does the counting: two answers of down, then up. That third query
    // leaves polls at 3, which makes the cursor read (60,60).
    bool PrimaryButtonDown() const override { return polls++ < 2; }
    bool KeyDown(Key) const override { return false; }
    gdi::IntRect ClientRect() const override { return gdi::IntRect{0, 0, 64, 64}; }
    gdi::IntPoint CursorPosition() const override { return polls <= 2 ? held : gdi::IntPoint{60, 60}; }
    // The pointer has moved on since the release.
    gdi::IntPoint ReleasePosition() const override { return released; }
};
} // namespace

// The marked band ends where the button was let go, not at the last point polled.
TEST(WinPortRegion, RubberBandEndsWhereTheButtonIsReleased) {
    RegionPort p;
    QuickReleaseMouse mouse;
    p.dc.SetWindow(&mouse);
    PortInput::Install(&mouse);
    ClickAnchor = Point{10, 10};
    p.port.TrackSelection();
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{10, 10, 40, 30}));
    auto expected = p.Rect(10, 10, 40, 30);
    EXPECT_TRUE(p.port.EqualRegions(p.port.GetSelection(), expected.get()));
    PortInput::Install(nullptr);
}

TEST(WinPortRegion, RubberBandSelection) {
    RegionPort p;
    ScriptedMouse mouse;
    p.dc.SetWindow(&mouse);
    PortInput::Install(&mouse);
    p.port.SetDeviceOffset(-4, 0);
    ClickAnchor = Point{10, 10};
    mouse.path = {{20, 20}, {30, 25}, {5, 15}};
    p.port.TrackSelection();
    // The band from the anchor to the last point stays inverted on the screen.
    EXPECT_EQ(p.InkBounds(), (gdi::IntRect{5, 10, 10, 15}));
    WRegion* selection = p.port.GetSelection();
    ASSERT_NE(selection, nullptr);
    // Rect adds the device offset, so it is zero while the expected region is built. On the screen
    // the band starts at column 5, and 5 + 4 = 9.
    p.port.SetDeviceOffset(0, 0);
    auto expected = p.Rect(9, 10, 14, 15); // kept without the device offset
    EXPECT_TRUE(p.port.EqualRegions(selection, expected.get()));
    // The old band has to be inverted back at the offset it was drawn with.
    p.port.SetDeviceOffset(-4, 0);

    mouse.path = {{10, 10}}; // a click that does not move: nothing added, old band inverted back
    mouse.polls = 0;
    p.port.TrackSelection();
    EXPECT_EQ(p.InkCount(), 0);
    EXPECT_TRUE(p.port.EmptyRegion(p.port.GetSelection()));
    PortInput::Install(nullptr);
}
