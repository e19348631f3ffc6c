// Score windows tiled ("Partage") at sizes where a fitted page just fills
// the view: the scroll bars are laid out once and the event loop
// goes quiet. A fit that followed the bars shown showed a bar, shrank the
// page, hid the bar, grew the page and showed it again without end: the
// program ran at full load, its timers starved, and a dialog or an import
// afterwards never came back.
#include "ModalDialog.h"
#include "SweptSession.h"

#include "app/TaskImport.h"
#include "dialogs/commands/DSpazia.h"

#include <QScrollBar>

#include <string>

namespace {

// A layout case: the windows open, the zoom each one fits with, the main
// frame's size, and how the windows are arranged.
struct ArrangedCase {
    int windows;
    int zoomCommand;
    QSize frameSize;
    int arrangeCommand;
};

std::string Described(const ArrangedCase& c) {
    return std::to_string(c.windows) + " windows, zoom " + std::to_string(c.zoomCommand) + ", frame " +
           std::to_string(c.frameSize.width()) + "x" + std::to_string(c.frameSize.height()) + ", command " +
           std::to_string(c.arrangeCommand);
}

// Sizes where the page fitted to the tiled view fills its width to the pixel:
// a horizontal bar showed, and the page fitted to the shorter view left it
// nothing to scroll.
const ArrangedCase kArrangedCases[] = {
    {2, kCmdZoomFitPage, {680, 545}, kCmdWindowTile}, {2, kCmdZoomFitPage, {794, 632}, kCmdWindowTile},
    {2, kCmdZoomFitPage, {878, 690}, kCmdWindowTile}, {3, kCmdZoomFitPage, {503, 777}, kCmdWindowTile},
    {3, kCmdZoomFitPage, {515, 777}, kCmdWindowTile},
};

class TiledWindowsTest : public SweptSession {
protected:
    // The windows opened, each fitted by the zoom command, the frame at its
    // size and the windows arranged.
    std::vector<CZunaWinView*> Arrange(const ArrangedCase& c) {
        const QStringList examples = Examples();
        std::vector<CZunaWinView*> views;
        for (int index = 0; index < c.windows; ++index) {
            CZunaWinView* view = OpenCopy(examples[index % examples.size()]);
            EXPECT_NE(view, nullptr);
            if (!view) return views;
            views.push_back(view);
            RunCommand(c.zoomCommand);
        }
        frame->resize(c.frameSize);
        QCoreApplication::processEvents();
        RunCommand(c.arrangeCommand);
        return views;
    }

    // Every view shows a bar exactly where its range leaves something to scroll.
    static void ExpectBarsFollowRanges(const std::vector<CZunaWinView*>& views, const std::string& what) {
        for (CZunaWinView* view : views)
            for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
                EXPECT_EQ(bar->isVisible(), bar->maximum() > bar->minimum()) << what;
    }

    // The windows arranged go quiet, each showing a bar exactly where its
    // range leaves something to scroll; then they are closed.
    void ExpectArrangedWindowsGoQuiet(const ArrangedCase& c) {
        const std::vector<CZunaWinView*> views = Arrange(c);
        EXPECT_TRUE(swept::GoesQuiet()) << Described(c);
        ExpectBarsFollowRanges(views, Described(c));
        for (CZunaWinView* view : OpenViews())
            view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TiledWindowsTest, ArrangedWindowsLayTheirScrollBarsOutOnce) {
    for (const ArrangedCase& c : kArrangedCases)
        ExpectArrangedWindowsGoQuiet(c);
}

// Every count of windows the random session keeps open, tiled or cascaded,
// each window fitting the page or its width, at the frame's own size.
TEST_F(TiledWindowsTest, EveryCountOfArrangedWindowsGoesQuiet) {
    const QSize frameSize = frame->size();
    for (int windows = 1; windows <= 4; ++windows)
        for (int zoomCommand : {kCmdZoomFitPage, kCmdZoomFitWidth})
            for (int arrangeCommand : {kCmdWindowTile, kCmdWindowCascade})
                ExpectArrangedWindowsGoQuiet({windows, zoomCommand, frameSize, arrangeCommand});
}

// The steps that never came back after the windows were tiled: "Espacement"
// confirmed over a marked band, and a MIDI file imported. Each returns, and
// the event loop goes quiet after it.
TEST_F(TiledWindowsTest, SpacingAndImportAfterTilingComeBack) {
    const ArrangedCase tiled{2, kCmdZoomFitPage, {794, 632}, kCmdWindowTile};
    const std::vector<CZunaWinView*> views = Arrange(tiled);
    ASSERT_TRUE(swept::GoesQuiet()) << "tiled";
    ASSERT_FALSE(views.empty());
    Activate(views.front());
    MarkPageBand(*views.front(), Point{0, 0}, Point{12000, 6000});
    EXPECT_TRUE(DriveModalDialog<DSpazia>([this] { RunCommand(kCmdSpacing); },
                                          [](DSpazia& dialog) { dialog.OnOK(); }));
    EXPECT_TRUE(swept::GoesQuiet()) << "spaced";
    EXPECT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/import-corpus/nine-channels.mid"),
                                       ImportSettings{}));
    EXPECT_TRUE(swept::GoesQuiet()) << "imported";
    EXPECT_EQ(OpenViews().size(), views.size() + 1);
}
