// Every tool whose click starts the drag that sizes what it places (the
// hairpin of "Dynamiques", the trill line of "Symboles 1", the arpeggio, the
// four octave lines and the pedal line of "Symboles 2"), chosen by its
// palette button and clicked in the shown view at every kind of point: the
// view's corners, edges and middle (near its bottom too), between the staves
// of a system, at every zoom, on the first and the last page of the
// examples. No click aborts; each leaves a sound document, and its Undo
// gives back the bytes before it.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/SystemStaffIterator.h"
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

    void ChooseTool() {
        const ToolInLineToolClicksTest& tool = GetParam();
        ASSERT_TRUE(RunCommand(tool.paletteCommand));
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
    // A click at the pixel: the document stays sound, and a click that
    // changed it is one step that Undo takes back byte for byte.
    void ClickAndUndo(QPoint at, const std::string& where) {
        SCOPED_TRACE(where);
        const std::vector<uint8_t> before = SavedBytes();
        PressAndRelease(view->viewport(), QPointF(at));
        QCoreApplication::processEvents();
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        ASSERT_EQ(fault ? std::string(fault) : std::string(), "");
        if (SavedBytes() == before) return;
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
