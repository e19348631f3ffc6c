/*
 * Tests a score window's zoom, scroll arithmetic, current-window state, drawing and undo through a
 * subclass whose client area and scroll bars are plain fields. A test either makes a bare window,
 * enough for zoom and scrolling, or calls OpenScore, which makes the window first so that its pool
 * is current, then builds a two-page score and draws page 1 on the surface. The expected numbers
 * rest on the static page size stored by SetUp, which gives 584 by 856 pixels at zoom 100.
 * TearDown drops the window before the score it shows.
 */
#include "display/WindowZuna.h"

#include "display/InsertionCaret.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "port/WinPort.h"
#include "store/EditStepListener.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// A score window with a fixed client area and scroll bars kept in memory.
class TestWindowInWindowZunaTest : public WindowZuna {
public:
    // Tests assign this before SetZoom, because the fit zooms and the scroll ranges are worked out
    // from it in that call.
    gdi::IntRect client{0, 0, 600, 800};
    // Indexed by the vertical flag: bars[0] is the horizontal bar, bars[1] the vertical one.
    ScrollBar bars[2];
    // Holds the last value the window reported; a test clears it to see whether the next operation
    // reports again.
    bool modified = false;

protected:
    gdi::IntRect ClientRect() const override { return client; }
    ScrollBar GetScrollBar(bool vertical) const override { return bars[vertical]; }
    void SetScrollBar(bool vertical, const ScrollBar& bar) override { bars[vertical] = bar; }
    void SetDocumentModified(bool on) override { modified = on; }
};

class WindowZunaTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        // These are static, so they are set again for each test. At 72/1500 pixels per unit, 12180
        // units give 584.64 and 17850 give 856.8, cut to 584 and 856 pixels at zoom 100.
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
    }
    void TearDown() override {
        // The window goes first, while the score it shows and the surface behind its port still
        // exist. Left to the destructor it would go last of the three, since members are destroyed
        // in reverse order of declaration.
        window.reset();
        score.reset();
        ScoreFixture::TearDown();
    }
    // A piano and violin score of two pages in the window's pool, page 1 drawn.
    void OpenScore() {
        // Constructing the window makes its pool the current one, so this has to come before the
        // builder creates its objects.
        window = std::make_unique<TestWindowInWindowZunaTest>();
        MemoryManager::ResumeRecording();
        window->GetPort()->_zoomRatio = 100;
        // Redraw paints through this port, so the surface has to be attached before it; the zoom
        // of 100 fixes the pixel rows that the tests look at.
        window->GetPort()->SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1, 1}).Preferences(window->GetPort()).Staves(window->GetPort()).Measures(2);
        window->SetDocument(score->GetDocument());
        window->SetPage(score->PageAt(0));
        window->Redraw();
    }
    // Adds up the ink of row y for x from the first bound up to but not including the second, so
    // the span 60 to 260 covers 200 pixels.
    int InkInRow(int y, int from, int to) const {
        int count = 0;
        for (int x = from; x < to; ++x)
            count += surface.Ink(x, y);
        return count;
    }

    std::unique_ptr<TestWindowInWindowZunaTest> window;
    Surface surface{600, 860};
    std::unique_ptr<ScoreBuilder> score;
};

} // namespace

// The window is made and deleted by hand so that the state after its destruction can be checked.
// The counter is compared with its value from before, not with a fixed number, while the instance
// and the listener must both be null again.
TEST_F(WindowZunaTest, ConstructionMakesItCurrentWithItsOwnPoolAndDestructionUndoesIt) {
    const int16_t before = WindowZuna::wndCounter;
    auto* w = new TestWindowInWindowZunaTest();
    EXPECT_EQ(WindowZuna::instance, w);
    EXPECT_EQ(WindowZuna::wndCounter, before + 1);
    EXPECT_EQ(Manager().CurrentPool(), w->GetPool());
    EXPECT_EQ(CurrentEditStepListener(), w);
    EXPECT_FALSE(w->CanUndo());
    EXPECT_FALSE(w->CanRedo());
    delete w;
    EXPECT_EQ(WindowZuna::instance, nullptr);
    EXPECT_EQ(CurrentEditStepListener(), nullptr);
    EXPECT_EQ(WindowZuna::wndCounter, before);
}

TEST_F(WindowZunaTest, RedrawShowsTheStaffLinesWhereTheModelPutsThem) {
    OpenScore();
    // The violin staff of page 1: lines at 500, 600 .. 900 page units, 72/1500 pixels each.
    for (int line = 0; line < 5; ++line) {
        // ScaleToDevice below changes y in place, from page units to a pixel row: 500 becomes 500
        // × 72 / 1500 = 24.
        int32_t y = ScoreBuilder::kMargin + ScoreBuilder::kViolinTop + line * ScoreBuilder::kLineSpace;
        window->GetPort()->ScaleToDevice(y);
        // A scaled line can fall between two rows, as 600 does at 28.8, so the row and the next
        // one are both tried and the darker one counts.
        EXPECT_GT(std::max(InkInRow(y, 60, 260), InkInRow(y + 1, 60, 260)), 150) << "line " << line;
    }
    // Row 52 is about 1083 page units, below the lowest violin line at 900. Little ink here shows
    // that the line checks did not pass merely because the surface is dark all over.
    EXPECT_LT(InkInRow(52, 60, 260), 20); // between the violin and the treble staff
}

TEST_F(WindowZunaTest, ScrollStepsAreAFiftiethOfThePage) {
    window = std::make_unique<TestWindowInWindowZunaTest>();
    window->GetPort()->_zoomRatio = 100;
    // The zoom was written straight to the port, not through SetZoom, so the steps have to be
    // recomputed by an explicit call.
    window->ComputeScrollSteps();
    EXPECT_EQ(window->HorizontalStep(), 11); // 584 / 50
    EXPECT_EQ(window->VerticalStep(), 17);   // 856 / 50
    // At zoom 1 the page is 5 pixels wide and 5 / 50 is 0, so the lower bound of 1 takes over. The
    // scroll range is divided by the step, which a step of 0 would break.
    window->GetPort()->_zoomRatio = 1;
    window->ComputeScrollSteps();
    EXPECT_EQ(window->HorizontalStep(), 1); // never 0
}

// Calls the static functions with plain numbers, without a window. Integer division cuts the
// results: in the first case 600 × 100 / 584 gives 102 and 800 × 100 / 856 gives 93, and fitting
// the whole page takes the smaller.
TEST(WindowZunaArithmeticTest, FitZoomsScrollStepsAndRanges) {
    // The default page at zoom 100 on the window's port: 584 by 856 pixels.
    const WindowZuna::PageSize page{584, 856};
    struct FitCase {
        int fit;
        int width, height;
        WindowZuna::PageSize page;
        int16_t expected;
    } const fits[] = {
        {WindowZuna::kFitPage, 600, 800, page, 93},   // min(102, 93)
        {WindowZuna::kFitWidth, 600, 800, page, 102}, // the height does not count
        {WindowZuna::kFitPage, 580, 780, page, 91},   // a view's client less the scroll margin
        {WindowZuna::kFitWidth, 5000, 10, page, WindowZuna::kMaxZoom},
        {WindowZuna::kFitPage, 3, 2, page, WindowZuna::kMinZoom},
        {WindowZuna::kFitPage, 0, 0, {0, 0}, WindowZuna::kMinZoom}, // no page: no division by 0
    };
    for (const FitCase& c : fits)
        EXPECT_EQ(WindowZuna::FitZoom(c.fit, c.width, c.height, c.page), c.expected)
            << c.width << "x" << c.height;

    struct StepCase {
        int32_t pageLength;
        int16_t step;
    } const steps[] = {
        {584, 11}, {856, 17},     {49, 1},
        {0, 1},    {70000, 1400}, // a page beyond 16 bits of pixels keeps its whole length
    };
    for (const StepCase& c : steps) {
        EXPECT_EQ(WindowZuna::ScrollStep(c.pageLength), c.step) << c.pageLength;
        // A page is kStepsPerPage steps long, whatever its length.
        if (c.pageLength >= WindowZuna::kStepsPerPage) {
            EXPECT_EQ(c.pageLength / c.step / WindowZuna::kStepsPerPage, 1) << c.pageLength;
        }
    }

    // The range adds 20 pixels and one whole step before dividing, so a page of 584 in a client of
    // 600 still gets 15 / 11 = 1. At client 5000 the sum is negative and the result is held at 0.
    struct RangeCase {
        int32_t pageLength;
        int client;
        int16_t step;
        int maximum;
    } const ranges[] = {
        {584, 600, 11, 1},   // (11 + 584 - 600 + 20) / 11
        {856, 800, 17, 5},   // (17 + 856 - 800 + 20) / 17
        {1713, 800, 34, 28}, // zoom 200
        {584, 5000, 11, 0},  // the page fits
    };
    for (const RangeCase& c : ranges)
        EXPECT_EQ(WindowZuna::ScrollMaximum(c.pageLength, c.client, c.step), c.maximum) << c.pageLength;
}

// SetZoom takes a fit mode or a percentage in the same argument: 150 is used as it stands, while
// the modes are computed from the client area and held between kMinZoom and kMaxZoom. One window
// serves the whole table, so a result must not depend on the zoom left by the case before.
TEST_F(WindowZunaTest, FitZoomsStayBetweenTheBounds) {
    window = std::make_unique<TestWindowInWindowZunaTest>();
    struct Case {
        gdi::IntRect client;
        int zoom;
        int16_t expected;
    } cases[] = {
        {{0, 0, 600, 800}, WindowZuna::kFitPage, 93},
        {{0, 0, 3, 2}, WindowZuna::kFitPage, WindowZuna::kMinZoom},
        {{0, 0, 0, 0}, WindowZuna::kFitWidth, WindowZuna::kMinZoom},
        {{0, 0, 20000, 30000}, WindowZuna::kFitPage, WindowZuna::kMaxZoom},
        {{0, 0, 20000, 10}, WindowZuna::kFitWidth, WindowZuna::kMaxZoom},
        {{0, 0, 600, 800}, 150, 150},
    };
    for (const Case& c : cases) {
        window->client = c.client;
        window->SetZoom(c.zoom);
        EXPECT_EQ(window->GetPort()->_zoomRatio, c.expected) << c.client.right << "x" << c.client.bottom;
        EXPECT_GE(window->HorizontalStep(), 1);
    }
}

TEST_F(WindowZunaTest, ZoomKeepsTheRelativeScrollPositionAndScrollsStayInRange) {
    window = std::make_unique<TestWindowInWindowZunaTest>();
    window->SetZoom(100);
    // (11 + 584 - 600 + 20) / 11 and (17 + 856 - 800 + 20) / 17.
    EXPECT_EQ(window->bars[0].maximum, 1);
    EXPECT_EQ(window->bars[1].maximum, 5);
    window->ScrollVerticalLines(-1);
    EXPECT_EQ(window->VerticalPosition(), 0);
    // Nine steps down against a maximum of 5: the last four must have no effect.
    for (int i = 0; i < 9; ++i)
        window->ScrollVerticalLines(+1);
    EXPECT_EQ(window->VerticalPosition(), 5);
    // The device offset is the negated position times the step, here -85 pixels, so the page moves
    // up as the position grows.
    EXPECT_EQ(window->GetPort()->GetDeviceOffset().v, -5 * 17);
    // The position is carried over as a share of the range: 5 of 5 becomes 28 of 28. Keeping the
    // number 5 would jump back towards the top of the page.
    window->SetZoom(200); // steps 23 and 34; vertical maximum (34 + 1713 - 800 + 20) / 34 = 28
    EXPECT_EQ(window->bars[1].maximum, 28);
    EXPECT_EQ(window->VerticalPosition(), 28);
    EXPECT_EQ(window->GetPort()->GetDeviceOffset().v, -28 * 34);
    // The page now fits in both directions, so both ranges shrink to 0 and the vertical position
    // 28 has to be pulled back with its range.
    window->client = gdi::IntRect{0, 0, 5000, 5000};
    window->SetZoom(100);
    EXPECT_EQ(window->HorizontalPosition(), 0);
    EXPECT_EQ(window->VerticalPosition(), 0);
}

TEST_F(WindowZunaTest, UndoAndRedoOfAStepOverTwoPagesShowTheStepsPages) {
    OpenScore();
    Page* first = score->PageAt(0);
    Page* second = score->PageAt(1);
    // Changes between BeginEdit and EndEdit form one step, so a single Undo below takes back both
    // margins.
    Manager().BeginEdit();
    first->SetLeftMargin(700);
    window->SetPage(second); // the step goes on on the next page
    second->SetLeftMargin(800);
    Manager().EndEdit();
    EXPECT_TRUE(window->CanUndo());
    EXPECT_TRUE(window->modified);
    // The step remembers two pages: the one shown when it began, for Undo to return to, and the
    // one shown when it ended, for Redo.
    EXPECT_EQ(window->UndoPage(), first);
    EXPECT_EQ(window->RedoPage(), second);

    // Cleared so that the check after Undo sees the report of Undo itself and not the one left by
    // the edit.
    window->modified = false;
    window->Undo();
    EXPECT_EQ(first->GetLeftMargin(), ScoreBuilder::kLeftMargin);
    EXPECT_EQ(second->GetLeftMargin(), ScoreBuilder::kLeftMargin);
    // The window showed page 2 until now. Window and sheet have to switch together, or the sheet
    // would go on working with the wrong page.
    EXPECT_EQ(window->GetPage(), first);
    EXPECT_EQ(window->GetSheet()->GetPage(), first);
    EXPECT_TRUE(window->modified);
    EXPECT_FALSE(window->CanUndo());
    EXPECT_TRUE(window->CanRedo());
    window->Undo(); // nothing more to undo
    EXPECT_EQ(first->GetLeftMargin(), ScoreBuilder::kLeftMargin);

    window->Redo();
    EXPECT_EQ(first->GetLeftMargin(), 700);
    EXPECT_EQ(second->GetLeftMargin(), 800);
    EXPECT_EQ(window->GetPage(), second);
    EXPECT_TRUE(window->CanUndo());
    window->Redo(); // once only
    EXPECT_EQ(second->GetLeftMargin(), 800);
}

TEST_F(WindowZunaTest, TheSheetFollowsRecordingAndAStepForgetsTheFullRedraw) {
    OpenScore();
    // The Redraw in OpenScore leaves this flag set, so the check after BeginEdit shows that
    // beginning a step is what clears it.
    EXPECT_TRUE(window->NeedsFullRedraw());
    MemoryManager::SuspendRecording();
    EXPECT_FALSE(window->GetSheet()->IsRecording());
    MemoryManager::ResumeRecording();
    EXPECT_TRUE(window->GetSheet()->IsRecording());
    Manager().BeginEdit();
    EXPECT_FALSE(window->NeedsFullRedraw());
    // Closes the step again before TearDown destroys the window.
    Manager().EndEdit();
}
