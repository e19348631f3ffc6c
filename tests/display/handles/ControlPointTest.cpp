/*
 * Checks the size, bounds, hit areas and drawing of a single square handle against a port that
 * records its calls. A handle keeps its place relative to the page's left margin and the system's
 * top, and its system coordinate turns that into page positions. The square keeps one pixel size,
 * so in page units it grows around a fixed centre as the zoom falls. Tests clear the port just
 * before the call they check, so that the log holds only what that call did.
 */
#include "display/handles/ControlPoint.h"

#include "display/WindowSheet.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/staves/Staff.h"
#include "store/Globals.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A handle of no particular kind, with the staff it is given.
class PlainHandle : public ControlPoint {
public:
    PlainHandle(int32_t x, int32_t y, SystemCrd* coordinate, Staff* staff) : ControlPoint(x, y) {
        SetSystemCrd(coordinate);
        // With a staff the side of the square follows the line space; without one it is 100 units.
        SetStaff(staff);
    }
};

// One page of one system; the handle stands at (300, 200) from the page's
// left margin and the system's top.
class ControlPointTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({1}).Staves(&port).Measures(1);
        coordinate.emplace(score->GetDocument(), score->PageAt(0), score->SystemAt(0, 0));
        // Size and bounds are computed from this at each call, so a test may change it while a
        // handle exists.
        port._zoomRatio = 100;
    }
    // Left and Top give the corner of the square in page units at zoom 100, where the drawn corner
    // is not shifted.
    int32_t Left() const { return ScoreBuilder::kLeftMargin + kX; }
    int32_t Top() const { return score->SystemAt(0, 0)->GetTop() + kY; }

    static constexpr int32_t kX = 300;
    static constexpr int32_t kY = 200;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    // Declared after the score it points into, and so destroyed before it. Handles are given its
    // address.
    std::optional<SystemCrd> coordinate;
};

// Builds an expected call and turns it into text with the ToString that is also used on the
// recorded calls, so both sides share one format.
std::string Call(const char* name, std::vector<long long> args) {
    return PortCall{name, std::move(args), ""}.ToString();
}

struct BoundsCase {
    const char* name;
    int32_t lineSpace; // 0: no staff
    int16_t zoom;
    // The unscaled side × 100 / zoom, cut to an integer: 180 × 100 / 400 = 45.
    int32_t drawnSide;
    // Half of what the side loses, (180 - 45) / 2 = 67, and negative when it grows: (100 - 200) /
    // 2 = -50.
    int32_t shift; // of the drawn square's corner: it keeps the centre of the square at 100 %
    // 50 × 100 / zoom beyond each edge, whatever the side: 5000 / 400 = 12.
    int32_t margin;
};

TEST_F(ControlPointTest, TheSquareKeepsItsPixelSizeAndCentreAndTheBoundsFollowIt) {
    const BoundsCase cases[] = {
        {"no staff at 100 %", 0, 100, 100, 0, 50},
        {"line space 180 at 100 %", 180, 100, 180, 0, 50},
        {"no staff at 50 %", 0, 50, 200, -50, 100},
        {"no staff at 200 %", 0, 200, 50, 25, 25},
        {"line space 180 at 400 %", 180, 400, 45, 67, 12},
        {"a line space too small to use", 1, 100, 100, 0, 50},
    };
    Staff* staff = score->StaffAt(0, 0);
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The staff is shared and keeps the line space of the case before, which does not touch
        // the cases without a staff: they pass null to the handle.
        if (c.lineSpace) staff->SetLineSpace(c.lineSpace);
        PlainHandle handle(kX, kY, &*coordinate, c.lineSpace ? staff : nullptr);
        port._zoomRatio = c.zoom;
        EXPECT_EQ(handle.DrawnSide(&port), c.drawnSide);
        const int32_t left = Left() + c.shift, top = Top() + c.shift;
        // At 50 % the corner moves to Left() - 50, so the bounds run from Left() - 150 to Left() -
        // 50 + 200 + 100 = Left() + 250.
        const Rect expected{left - c.margin, top - c.margin, left + c.drawnSide + c.margin,
                            top + c.drawnSide + c.margin};
        EXPECT_EQ(handle.GetBounds(&port), expected);
        RectList rects;
        handle.AddBoundsToRegion(&port, nullptr, rects, nullptr);
        EXPECT_EQ(rects, RectList{expected});
        // The port draws the unscaled side at its pixel size: side × 100 / zoom.
        handle.SetSelected(true, nullptr);
        port.Clear();
        handle.Draw(&port, nullptr, false);
        // The unscaled side, so at 50 % the rectangle passed to the port is 100 wide although the
        // handle covers 200 units of the page. Only its corner is shifted.
        const int32_t side = handle.GetSide();
        EXPECT_EQ(port.CallsNamed("FrameRect").at(0).ToString(),
                  Call("FrameRect", {left, top, left + side, top + side, 0}));
    }
}

TEST_F(ControlPointTest, ASelectedHandleIsFilledAndTheDrawingIsBlackWhateverThePen) {
    PlainHandle handle(kX, kY, &*coordinate, nullptr);
    const int32_t l = Left(), t = Top(), r = Left() + 100, b = Top() + 100;
    // The frame carries no colour of its own and is drawn with the pen, so the pen has to be set
    // to black before it.
    const std::vector<std::string> outline = {Call("SetOrigin", {0, 0}), Call("SetPenColor", {BlackColor}),
                                              Call("FrameRect", {l, t, r, b, 0})};
    // Stands for a pen left white by earlier drawing. It is set before Clear so that this call
    // stays out of the log.
    port.SetPenColor(&WhiteColor);
    port.Clear();
    handle.Draw(&port, nullptr, false);
    EXPECT_EQ(port.Log(), outline);

    handle.SetSelected(true, nullptr);
    port.Clear();
    handle.Draw(&port, nullptr, false);
    std::vector<std::string> filled = outline;
    // Selection only adds this fill after the frame; it names its colour itself and does not
    // depend on the pen.
    filled.push_back(Call("FillRect", {l, t, r, b, BlackColor, 0}));
    EXPECT_EQ(port.Log(), filled);

    port.Clear();
    // Takes the origin as arguments, so no SetOrigin appears in the log. White covers both the
    // fill and the frame, and the pen ends black again for what is drawn next.
    handle.EraseHandle(&port, ScoreBuilder::kLeftMargin, score->SystemAt(0, 0)->GetTop());
    const std::vector<std::string> erased = {
        Call("FillRect", {l, t, r, b, WhiteColor, 0}), Call("SetPenColor", {WhiteColor}),
        Call("FrameRect", {l, t, r, b, 0}), Call("SetPenColor", {BlackColor})};
    EXPECT_EQ(port.Log(), erased);
}

// The square counts its edges in, 0 to 100, while the edges of the bounds tried here, -50 and 150,
// are already outside.
struct HitCaseInControlPointTest {
    const char* name;
    int32_t dx, dy; // from the square's top-left corner, page units
    bool inBounds;  // HitTest
    bool inSquare;  // HitTestPoint
};

TEST_F(ControlPointTest, HandlesAreHitInsideTheirBoundsAndPickedInsideTheirSquare) {
    const HitCaseInControlPointTest atActualSize[] = {
        {"middle", 50, 50, true, true},
        {"top-left corner of the square", 0, 0, true, true},
        {"bottom-right corner of the square", 100, 100, true, true},
        {"one unit right of the square", 101, 50, true, false},
        {"49 units left of the square", -49, 50, true, false},
        {"on the left edge of the bounds", -50, 50, false, false},
        {"on the bottom edge of the bounds", 50, 150, false, false},
    };
    PlainHandle handle(kX, kY, &*coordinate, nullptr);
    for (const HitCaseInControlPointTest& c : atActualSize) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handle.HitTest(&port, nullptr, Left() + c.dx, Top() + c.dy), c.inBounds);
        // HitTest takes page positions, but HitTestPoint takes offsets from the left margin and
        // the system's top, hence kX and kY here instead of Left() and Top().
        EXPECT_EQ(handle.HitTestPoint(&port, Point{kX + c.dx, kY + c.dy}), c.inSquare ? &handle : nullptr);
    }
    // At 50 % the square covers 200 units about the same centre: its far
    // corner is picked, and the bounds reach 100 past it.
    port._zoomRatio = 50;
    // The side is 200 and the corner is shifted by -50, so the square runs from kX - 50 to kX +
    // 150, and 151 misses it.
    EXPECT_EQ(handle.HitTestPoint(&port, Point{kX - 50, kY + 150}), &handle);
    EXPECT_EQ(handle.HitTestPoint(&port, Point{kX + 151, kY}), nullptr);
    // The bounds end at 150 + 100 = 250, so 249 is the last unit that hits.
    EXPECT_TRUE(handle.HitTest(&port, nullptr, Left() + 249, Top() + 100));
    EXPECT_FALSE(handle.HitTest(&port, nullptr, Left() + 250, Top() + 100));
}

// Without a system there is no origin to place the handle from, so no rectangle is added, no hit
// is reported and the port gets no call, not even SetOrigin.
TEST_F(ControlPointTest, AHandleWithoutASystemIsNeitherDrawnNorBoundedNorHit) {
    PlainHandle handle(kX, kY, nullptr, nullptr);
    port.Clear();
    RectList rects;
    handle.AddBoundsToRegion(&port, nullptr, rects, nullptr);
    handle.Draw(&port, nullptr, false);
    EXPECT_TRUE(rects.empty());
    EXPECT_TRUE(port.Calls().empty());
    EXPECT_FALSE(handle.HitTest(&port, nullptr, 0, 0));
}

TEST_F(ControlPointTest, TheSheetsErasePassFillsAHandleWhite) {
    WindowSheet sheet(&port, 12000, 18000, 10, 10);
    sheet.SetPage(score->PageAt(0));
    PlainHandle handle(kX, kY, &*coordinate, nullptr);
    // Selected, so that erasing has to cover the filled middle as well as the outline.
    handle.SetSelected(true, nullptr);
    sheet.Insert(score->PageAt(0), &handle, false);
    port.Clear();
    sheet.Remove(&handle, true, true);
    // Nothing is drawn black; the square is filled and framed white.
    PortColor pen = BlackColor;
    int whiteFills = 0, whiteFrames = 0;
    for (const PortCall& call : port.Calls()) {
        if (call.name == "SetPenColor") pen = PortColor(call.args.at(0));
        if (call.name == "FillRect") {
            EXPECT_EQ(call.ToString(),
                      Call("FillRect", {Left(), Top(), Left() + 100, Top() + 100, WhiteColor, 0}));
            ++whiteFills;
        }
        if (call.name == "FrameRect") {
            EXPECT_EQ(pen, WhiteColor);
            ++whiteFrames;
        }
    }
    // The checks inside the loop would also pass on an empty log; these counts make sure that the
    // square was erased, and just once.
    EXPECT_EQ(whiteFills, 1);
    EXPECT_EQ(whiteFrames, 1);
    EXPECT_FALSE(sheet.Contains(&handle));
}

} // namespace
