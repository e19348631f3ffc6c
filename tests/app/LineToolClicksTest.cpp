// Every tool whose click starts the drag that sizes what it places (the
// hairpin of "Dynamiques", the trill line of "Symboles 1", the arpeggio, the
// four octave lines and the pedal line of "Symboles 2"), chosen by its
// palette button and clicked in the shown view at every kind of point: the
// view's corners, edges and middle (near its bottom too), between the staves
// of a system, at every zoom, on the first and the last page of the
// examples. No click aborts; each leaves a sound document, and its Undo
// gives back the bytes before it. What a click places is drawn where it
// lands, on the page: a click in the margin the view shows around the page
// places nothing.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "display/WindowSheet.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/NewMemoryPool.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The buttons of the palettes, by their place in the palettes' runs of ids.
constexpr int kHairpinToolInLineToolClicksTest = kCmdToolDynamicsLast;
constexpr int kTrillLineToolInLineToolClicksTest = kCmdToolSymbols1First + 1;
constexpr int kArpeggioToolInLineToolClicksTest = kCmdToolSymbols2First;
constexpr int kOttavaAboveToolInLineToolClicksTest = kCmdToolSymbols2First + 2;
constexpr int kOttavaBelowToolInLineToolClicksTest = kCmdToolSymbols2First + 3;
constexpr int kQuindicesimaAboveToolInLineToolClicksTest = kCmdToolSymbols2First + 4;
constexpr int kQuindicesimaBelowToolInLineToolClicksTest = kCmdToolSymbols2First + 5;
constexpr int kPedalLineToolInLineToolClicksTest = kCmdToolSymbols2First + 12;

struct ToolInLineToolClicksTest {
    const char* name;
    int paletteCommand;
    CMainFrame::PaletteIndex palette;
    int button;
};
void PrintTo(const ToolInLineToolClicksTest& tool, std::ostream* out) {
    *out << tool.name;
}

// Where a click lands: thousandths of the view's width and height.
struct SpotInLineToolClicksTest {
    int x;
    int y;
};
constexpr int kViewThousandthsInLineToolClicksTest = 1000;
const SpotInLineToolClicksTest kViewSpotsInLineToolClicksTest[] = {
    {20, 20},   {500, 20},  {980, 20},  // the top: corners and middle
    {20, 500},  {500, 500}, {980, 500}, // the left edge, the middle, the right edge
    {20, 980},  {500, 980}, {980, 980}, // the bottom: corners and middle
    {500, 995},                         // the view's last rows
};
const int kZoomsInLineToolClicksTest[] = {kCmdZoom50, kCmdZoomFitPage, kCmdZoom100, kCmdZoom200};

class LineToolClicksTest : public ShellFixture,
                           public ::testing::WithParamInterface<ToolInLineToolClicksTest> {
protected:
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The tool chosen on its palette, which its command opens unless it is
    // shown already (Undo goes back to the arrow: every click chooses again).
    void ChooseTool() {
        const ToolInLineToolClicksTest& tool = GetParam();
        if (!frame->Palette(tool.palette)->isVisible()) {
            ASSERT_TRUE(RunCommand(tool.paletteCommand));
        }
        ASSERT_TRUE(PressPaletteButton(frame->Palette(tool.palette), tool.button)) << tool.name;
    }
    // The pixel between the first two staves of each system shown.
    std::vector<QPoint> BetweenStaves() {
        std::vector<QPoint> pixels;
        Page* page = view->GetPage();
        for (System* system : Children<PageSystemRel>(page)) {
            std::vector<Staff*> staves;
            for (Staff* staff : SystemStaffIterator(system))
                staves.push_back(staff);
            if (staves.size() < 2) continue;
            const int32_t v = system->GetTop() + (staves[0]->GetBottom() + staves[1]->GetTop()) / 2;
            pixels.push_back(PageToDevice(view, page->GetLeftMargin() + system->GetWidth() / 2, v));
        }
        return pixels;
    }
    // The symbols of the shown page's measure staves that the window sheet
    // does not list: drawn nowhere the user could see them.
    int UnseenSymbols() {
        int unseen = 0;
        WindowSheet* sheet = view->GetSheet();
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (!sheet->Contains(symbol)) ++unseen;
        return unseen;
    }
    // A click at the pixel: the document stays sound, what it placed is drawn
    // on the page, and a click that changed the document is one step that
    // Undo takes back byte for byte.
    void ClickAndUndo(QPoint at, const std::string& where) {
        SCOPED_TRACE(where);
        const std::vector<uint8_t> before = SavedBytes();
        const int unseenBefore = UnseenSymbols();
        ChooseTool();
        PressAndRelease(view->viewport(), QPointF(at));
        QCoreApplication::processEvents();
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        ASSERT_EQ(fault ? std::string(fault) : std::string(), "");
        if (SavedBytes() == before) return;
        EXPECT_EQ(UnseenSymbols(), unseenBefore) << "the click placed a mark that is drawn nowhere";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "Undo did not give back the bytes before the click";
    }
    // Every spot of the view and between the staves, at every zoom.
    void ClickEverywhere(const std::string& score) {
        for (int zoom : kZoomsInLineToolClicksTest) {
            ASSERT_TRUE(RunCommand(zoom));
            QCoreApplication::processEvents();
            const QSize size = view->viewport()->size();
            for (const SpotInLineToolClicksTest& spot : kViewSpotsInLineToolClicksTest)
                ClickAndUndo(QPoint(size.width() * spot.x / kViewThousandthsInLineToolClicksTest,
                                    std::min(size.height() - 1,
                                             size.height() * spot.y / kViewThousandthsInLineToolClicksTest)),
                             score + " zoom " + std::to_string(zoom) + " at " + std::to_string(spot.x) + "/" +
                                 std::to_string(spot.y));
            for (const QPoint& at : BetweenStaves())
                if (view->viewport()->rect().contains(at))
                    ClickAndUndo(at, score + " zoom " + std::to_string(zoom) + " between staves");
        }
    }

    // The device pixels of the view's margin around the page: below the
    // page, right of it, and below and right of its corner, wherever the view
    // shows that margin.
    std::vector<QPoint> OffThePage() {
        std::vector<QPoint> pixels;
        const QRect shown = view->viewport()->rect();
        const QPoint corner = PageToDevice(view, Document::_pageWidth, Document::_pageHeight);
        const QPoint middle = PageToDevice(view, Document::_pageWidth / 2, Document::_pageHeight / 2);
        const int below = (corner.y() + shown.bottom()) / 2;
        const int right = (corner.x() + shown.right()) / 2;
        for (const QPoint& at : {QPoint(middle.x(), below), QPoint(right, middle.y()), QPoint(right, below),
                                 QPoint(middle.x(), corner.y() + 1)})
            if (shown.contains(at) && (at.x() > corner.x() || at.y() > corner.y())) pixels.push_back(at);
        return pixels;
    }

    CZunaWinView* view = nullptr;
};

} // namespace

TEST_P(LineToolClicksTest, AClickAnywhereInTheViewAtAnyZoomPlacesTheMarkOrNothingAndUndoes) {
    view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"));
    ASSERT_NE(view, nullptr);
    ChooseTool();
    ClickEverywhere("duo-one-page");
}

TEST_P(LineToolClicksTest, AClickOnTheLastPageOfAScoreAtAnyZoomPlacesTheMarkOrNothingAndUndoes) {
    view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun"));
    ASSERT_NE(view, nullptr);
    QComboBox* pages = DefaultToolbar::Instance()->PageCombo();
    ASSERT_GT(pages->count(), 1);
    pages->activated(pages->count() - 1);
    ASSERT_EQ(view->GetPage()->GetNumber(), pages->count());
    ChooseTool();
    ClickEverywhere("duo-four-pages, last page");
}

TEST_P(LineToolClicksTest, AClickInTheMarginAroundThePagePlacesNothing) {
    view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"));
    ASSERT_NE(view, nullptr);
    ChooseTool();
    ASSERT_TRUE(RunCommand(kCmdZoom50));
    QCoreApplication::processEvents();
    const std::vector<QPoint> margin = OffThePage();
    ASSERT_GE(margin.size(), 2u) << "the view shows no margin below and right of the page";
    for (const QPoint& at : margin) {
        SCOPED_TRACE(std::to_string(at.x()) + ", " + std::to_string(at.y()));
        const std::vector<uint8_t> before = SavedBytes();
        ChooseTool();
        PressAndRelease(view->viewport(), QPointF(at));
        QCoreApplication::processEvents();
        EXPECT_TRUE(SavedBytes() == before) << "a click off the page changed the score";
    }
}

const ToolInLineToolClicksTest kToolsInLineToolClicksTest[] = {
    // clang-format off
    {"hairpin",             kCmdPaletteDynamics, CMainFrame::kDynamics, kHairpinToolInLineToolClicksTest},
    {"trill",               kCmdPaletteSymbols1, CMainFrame::kSymbols1, kTrillLineToolInLineToolClicksTest},
    {"arpeggio",            kCmdPaletteSymbols2, CMainFrame::kSymbols2, kArpeggioToolInLineToolClicksTest},
    {"ottava_above",        kCmdPaletteSymbols2, CMainFrame::kSymbols2, kOttavaAboveToolInLineToolClicksTest},
    {"ottava_below",        kCmdPaletteSymbols2, CMainFrame::kSymbols2, kOttavaBelowToolInLineToolClicksTest},
    {"quindicesima_above",  kCmdPaletteSymbols2, CMainFrame::kSymbols2, kQuindicesimaAboveToolInLineToolClicksTest},
    {"quindicesima_below",  kCmdPaletteSymbols2, CMainFrame::kSymbols2, kQuindicesimaBelowToolInLineToolClicksTest},
    {"pedal",               kCmdPaletteSymbols2, CMainFrame::kSymbols2, kPedalLineToolInLineToolClicksTest},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Tools, LineToolClicksTest, ::testing::ValuesIn(kToolsInLineToolClicksTest),
                         [](const ::testing::TestParamInfo<ToolInLineToolClicksTest>& info) {
                             return std::string(info.param.name);
                         });
