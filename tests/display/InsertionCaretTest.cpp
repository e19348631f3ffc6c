// The insertion caret: placement from a click (measure staff and thousandths
// of the usable width), the blink interval, the line it inverts, Show, and
// Hide and Enable.
#include "display/InsertionCaret.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/staves/SimpleStaff.h"
#include "port/WinPort.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One page (left margin 500) with one system (left 0, top 500) holding two
// five-line staves with line space 250 at tops 1000 and 3000 and two measures,
// 1000..3000 and 3000..6000. Every measure header is 200 wide.
class InsertionCaretTest : public ScoreFixture {
protected:
    static constexpr int32_t kHeader = 200;

    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace();
        score->Pages({1});
        page = score->PageAt(0);
        page->SetLeftMargin(ScoreBuilder::kMargin);
        system = score->SystemAt(0, 0);
        score->Grid(system, {1000, 3000}, 250, {1000, 3000, 6000});
        MeasureHeaderWidths widths;
        widths.header = [](GraphicPort*, Measure*, int32_t) { return kHeader; };
        MeasureHeaderWidths::Install(widths);
        InsertionCaret::SetClock([this] { return now; });
        InsertionCaret::SetBlinkInterval(kInterval);
    }
    void TearDown() override {
        InsertionCaret::SetClock({});
        InsertionCaret::SetBlinkInterval(InsertionCaret::kDefaultBlinkInterval);
        MeasureHeaderWidths::Install({});
        ScoreFixture::TearDown();
    }

    // Clicks at a point given relative to the system (x from the page's left
    // margin, y from the system's top).
    void Click(InsertionCaret& caret, GraphicPort* target, int32_t x, int32_t y) {
        caret.MoveTo(target, score->GetDocument(), page, x + page->GetLeftMargin(), y + system->GetTop());
    }
    // Idle passes, one per millisecond, for the given time.
    void BlinkFor(InsertionCaret& caret, GraphicPort* target, int milliseconds) {
        for (int i = 0; i < milliseconds; ++i) {
            ++now;
            caret.Blink(target);
        }
    }

    static constexpr int32_t kInterval = 530;
    int64_t now = 1000;

    std::optional<ScoreBuilder> score; // made once the store is up
    Page* page = nullptr;
    System* system = nullptr;
    RecordingPort port;
};

TEST_F(InsertionCaretTest, StartsEnabledHiddenAndUnplaced) {
    InsertionCaret caret;
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_TRUE(caret.IsEnabled());
    EXPECT_EQ(caret.GetPosition(), 0);
    EXPECT_EQ(caret.GetCoordinate()->GetMeasureStaff(), nullptr);
    BlinkFor(caret, &port, 3 * kInterval); // an unplaced caret never blinks
    EXPECT_TRUE(port.Calls().empty());
}

struct ClickCase {
    int32_t x, y; // relative to the system
    int row, column;
    int32_t position;
};

TEST_F(InsertionCaretTest, AClickNamesTheMeasureStaffAndThePlaceAcrossTheUsableWidth) {
    // Measure 1: header ends at 1200, usable width 1800; measure 2: header ends at 3200, usable 2800.
    const ClickCase cases[] = {
        {1200, 1500, 0, 0, 0},    // exactly at the end of the header
        {2100, 1500, 0, 0, 500},  // halfway
        {1201, 1500, 0, 0, 0},    // 1 x 1000 / 1800 truncated
        {1202, 1500, 0, 0, 1},    // 2 x 1000 / 1800
        {3000, 1500, 0, 0, 1000}, // the shared bar line belongs to the first measure
        {1050, 1500, 0, 0, 0},    // left of the header
        {500, 1500, 0, 0, 0},     // left of the first measure
        {4600, 3500, 1, 1, 500},  // the lower staff
        {9000, 2600, 1, 1, 1000}, // beyond the last measure, below the staves' boundary (2500)
        {4600, 2499, 0, 1, 500},  // just above that boundary
    };
    for (const ClickCase& c : cases) {
        InsertionCaret caret;
        Click(caret, &port, c.x, c.y);
        const MeasureStaffCrd* at = caret.GetCoordinate();
        EXPECT_EQ(at->GetMeasureStaff(), score->GridCell(c.row, c.column)) << c.x << "," << c.y;
        EXPECT_EQ(at->GetMeasure(), score->GridMeasure(c.column)) << c.x << "," << c.y;
        EXPECT_EQ(at->GetStaff(), static_cast<Staff*>(score->GridStaff(c.row))) << c.x << "," << c.y;
        EXPECT_EQ(at->GetSystem(), system);
        EXPECT_EQ(at->GetPage(), page);
        EXPECT_EQ(caret.GetPosition(), c.position) << c.x << "," << c.y;
    }
    EXPECT_TRUE(port.Calls().empty()); // placing draws nothing
}

TEST_F(InsertionCaretTest, AMeasureWithoutUsableWidthPutsTheCaretAtItsStart) {
    MeasureHeaderWidths widths;
    widths.header = [](GraphicPort*, Measure* measure, int32_t) { return measure->GetWidth(); };
    MeasureHeaderWidths::Install(widths);
    InsertionCaret caret;
    Click(caret, &port, 2500, 1500);
    EXPECT_EQ(caret.GetCoordinate()->GetMeasureStaff(), score->GridCell(0, 0));
    EXPECT_EQ(caret.GetPosition(), 0);
}

TEST_F(InsertionCaretTest, TogglesOncePerIntervalAndDrawsTheLineThroughTheStaff) {
    InsertionCaret caret;
    Click(caret, &port, 2100, 1500); // position 500 in measure 1, upper staff
    BlinkFor(caret, &port, kInterval - 1);
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_TRUE(port.Calls().empty());

    BlinkFor(caret, &port, 1);
    EXPECT_TRUE(caret.IsDrawn());
    // x = 1000 + 200 + 500 x 1800 / 1000; from 200 above the top line (1000) to 200 below the bottom (2000),
    // in the frame of the system's content, the origin restored afterwards.
    const std::vector<std::string> line = {"SetOrigin(-500,-500)", "DrawLine(2100,800,2100,2200)",
                                           "SetOrigin(0,0)"};
    EXPECT_EQ(port.Log(), line);

    port.Clear();
    BlinkFor(caret, &port, kInterval - 1);
    EXPECT_TRUE(caret.IsDrawn());
    EXPECT_TRUE(port.Calls().empty());
    BlinkFor(caret, &port, 1);
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_EQ(port.Log(), line);
}

TEST_F(InsertionCaretTest, ShowDrawsAPlacedCaretAtOnceAndStartsItsIntervalAnew) {
    InsertionCaret caret;
    caret.Show(&port); // unplaced: nothing to show
    EXPECT_TRUE(port.Calls().empty());
    Click(caret, &port, 2100, 1500);
    BlinkFor(caret, &port, kInterval - 10);
    caret.Show(&port);
    EXPECT_TRUE(caret.IsDrawn());
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);
    caret.Show(&port); // already shown: drawing again would erase it
    BlinkFor(caret, &port, kInterval - 1);
    EXPECT_TRUE(caret.IsDrawn());
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);
    BlinkFor(caret, &port, 1);
    EXPECT_FALSE(caret.IsDrawn());
    caret.Hide(&port);
    port.Clear();
    caret.Show(&port); // disabled: stays off
    EXPECT_TRUE(port.Calls().empty());
}

TEST_F(InsertionCaretTest, WithBlinkingSwitchedOffTheCaretStaysShown) {
    InsertionCaret::SetBlinkInterval(0);
    InsertionCaret caret;
    Click(caret, &port, 2100, 1500);
    BlinkFor(caret, &port, 1);
    EXPECT_TRUE(caret.IsDrawn());
    BlinkFor(caret, &port, 5000);
    EXPECT_TRUE(caret.IsDrawn());
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);
}

TEST_F(InsertionCaretTest, MovingAShownCaretErasesItAtItsOldPlace) {
    InsertionCaret caret;
    Click(caret, &port, 2100, 1500);
    BlinkFor(caret, &port, kInterval);
    port.Clear();
    Click(caret, &port, 4600, 3500);
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_TRUE(caret.IsEnabled());
    EXPECT_EQ(port.Log(), (std::vector<std::string>{"SetOrigin(-500,-500)", "DrawLine(2100,800,2100,2200)",
                                                    "SetOrigin(0,0)"}));
    port.Clear();
    // The new place shows at the next toggle: x = 3000 + 200 + 500 x 2800 / 1000.
    BlinkFor(caret, &port, kInterval);
    EXPECT_EQ(port.CallsNamed("DrawLine").at(0).ToString(), "DrawLine(4600,2800,4600,4200)");
}

TEST_F(InsertionCaretTest, AtTheEndOfAMeasureTheLineStandsALineSpaceBeforeItsBarLine) {
    // Position 1000 of the last measure (3000..6000) and of the first
    // (1000..3000); the line space is 250. Inside the measure it stays put.
    const struct {
        int32_t x, y;
        const char* line;
    } cases[] = {
        {9000, 1500, "DrawLine(5750,800,5750,2200)"},
        {3000, 1500, "DrawLine(2750,800,2750,2200)"},
        {4600, 1500, "DrawLine(4600,800,4600,2200)"},
    };
    for (const auto& c : cases) {
        InsertionCaret caret;
        Click(caret, &port, c.x, c.y);
        port.Clear();
        caret.Show(&port);
        ASSERT_EQ(port.CallsNamed("DrawLine").size(), 1u) << c.x;
        EXPECT_EQ(port.CallsNamed("DrawLine").at(0).ToString(), c.line) << c.x;
    }
}

TEST_F(InsertionCaretTest, HideErasesAShownCaretAndKeepsItInvisibleUntilEnabled) {
    InsertionCaret caret;
    Click(caret, &port, 2100, 1500);
    BlinkFor(caret, &port, kInterval);
    port.Clear();
    caret.Hide(&port);
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_FALSE(caret.IsEnabled());
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);

    port.Clear();
    BlinkFor(caret, &port, 3 * kInterval + 3);
    EXPECT_TRUE(port.Calls().empty());
    caret.Hide(&port); // hidden and disabled: nothing to erase
    EXPECT_TRUE(port.Calls().empty());

    caret.Enable();
    BlinkFor(caret, &port, 1); // the interval has long passed since the last toggle
    EXPECT_TRUE(caret.IsDrawn());
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);
}

TEST_F(InsertionCaretTest, HideOfAnEnabledHiddenCaretOnlyDisablesIt) {
    InsertionCaret caret;
    Click(caret, &port, 2100, 1500);
    BlinkFor(caret, &port, kInterval / 2);
    caret.Hide(&port);
    EXPECT_FALSE(caret.IsEnabled());
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_TRUE(port.Calls().empty());
}

TEST_F(InsertionCaretTest, APageWithoutSystemsLeavesTheCaretUnplaced) {
    ScoreBuilder empty;
    empty.Pages({0});
    InsertionCaret caret;
    caret.MoveTo(&port, empty.GetDocument(), empty.PageAt(0), 1000, 1000);
    EXPECT_EQ(caret.GetCoordinate()->GetMeasureStaff(), nullptr);
    BlinkFor(caret, &port, 2 * kInterval + 2);
    EXPECT_TRUE(port.Calls().empty());
}

TEST_F(InsertionCaretTest, TwoTogglesOnAWindowSurfaceLeaveItsPixelsAsTheyWere) {
    // 100 page units to a pixel: the line of the caret at 2100 falls at pixel column 26 (origin -500).
    Surface surface(64, 64);
    WinPort window(nullptr, 100, 100, 1, 1);
    window._zoomRatio = 100;
    window.SetHDC(&surface.dc);
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 30; x += 2)
            surface.image.setPixel(x, y, 0xFF000000); // stripes the line crosses
    const QImage before = surface.image.copy();

    InsertionCaret caret;
    Click(caret, &window, 2100, 1500);
    BlinkFor(caret, &window, kInterval);
    ASSERT_TRUE(caret.IsDrawn());
    EXPECT_NE(surface.image, before);
    EXPECT_EQ(surface.dc.GetMixMode(), gdi::MixMode::Copy); // the raster operation is put back
    const int column = (2100 + 500) / 100;
    EXPECT_NE(surface.image.pixel(column, 15), before.pixel(column, 15)); // inverted, whatever was there
    EXPECT_EQ(surface.image.pixel(column + 2, 15), before.pixel(column + 2, 15));

    BlinkFor(caret, &window, kInterval);
    EXPECT_FALSE(caret.IsDrawn());
    EXPECT_EQ(surface.image, before);
}

} // namespace
