// The floating palettes as windows: tool windows of the main frame, brought
// forward by their menu items, gone once no document is open and back with
// the next one, and no bar to the tooltips of the main frame when active.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/ZunaClick.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/HangBound.h"
#include "support/ScoreFile.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <optional>

namespace {
// A started shell with a one-page score written to a file.
class PaletteWindowsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        scorePath = folder.filePath("score.zun");
        ASSERT_TRUE(WriteBuilderScore(scorePath, 1, 2, 4));
    }
    // Each call opens a copy of the score under a name of its own: opening a
    // file that is already open only brings its window forward.
    ui::ChildFrame* Open() {
        const QString copy = folder.filePath(QStringLiteral("score-%1.zun").arg(++opened));
        if (!QFile::copy(scorePath, copy)) return nullptr;
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(copy));
        return document && document->ScoreView() ? document->ScoreView()->Frame() : nullptr;
    }

    QTemporaryDir folder;
    QString scorePath;
    int opened = 0;
};

// Where the view shows the page's first systems, in screen coordinates: the
// systems met from the view's top down, each clipped to the view.
std::vector<QRect> FirstSystemsOnScreen(CZunaWinView* view, size_t count) {
    Document* document = view->WindowZuna::GetDocument();
    Page* page = view->GetPage();
    const QSize size = view->viewport()->size();
    std::vector<System*> systems;
    for (int y = 0; y < size.height() && systems.size() < count; ++y) {
        const Point at = view->PagePointOf(QPoint(size.width() / 2, y));
        SystemCrd crd(document, page, nullptr);
        System* system = FindSystemAtY(crd, at.h, at.v);
        if (system && std::find(systems.begin(), systems.end(), system) == systems.end())
            systems.push_back(system);
    }
    // The first and last client pixel whose page coordinate lies in [low, high], along one axis.
    auto pixels = [view](int length, bool across, int32_t low, int32_t high) {
        std::pair<int, int> range(-1, -1);
        for (int i = 0; i < length; ++i) {
            const Point at = view->PagePointOf(across ? QPoint(i, 0) : QPoint(0, i));
            const int32_t value = across ? at.h : at.v;
            if (value < low || value > high) continue;
            if (range.first < 0) range.first = i;
            range.second = i;
        }
        return range;
    };
    std::vector<QRect> shown;
    for (System* system : systems) {
        const int32_t left = page->GetLeftMargin() + system->GetLeft();
        const auto columns = pixels(size.width(), true, left, left + system->GetWidth());
        const auto rows = pixels(size.height(), false, system->GetTop(), system->GetBottom());
        if (columns.first < 0 || rows.first < 0) continue;
        shown.push_back(QRect(view->viewport()->mapToGlobal(QPoint(columns.first, rows.first)),
                              view->viewport()->mapToGlobal(QPoint(columns.second, rows.second))));
    }
    return shown;
}
} // namespace

TEST_F(ShellFixture, PalettesAreToolWindowsOfTheMainFrame) {
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index) {
        BasePalette* palette = frame->Palette(index);
        EXPECT_TRUE(palette->isWindow()) << index;
        EXPECT_EQ(palette->windowType(), Qt::Tool) << index;
        EXPECT_EQ(palette->parentWidget(), frame) << index;
    }
}

TEST_F(PaletteWindowsTest, ThePaletteMenuItemShowsAShownPaletteRatherThanHidingIt) {
    ui::ChildFrame* child = Open();
    ASSERT_NE(child, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(app->ExecuteCommand(kCmdPaletteNotes));
        EXPECT_TRUE(frame->Palette(CMainFrame::kNotes)->isVisible()) << pass;
    }
    child->DestroyFrame();
}

TEST_F(PaletteWindowsTest, ThePalettesGoWhenTheLastDocumentWindowCloses) {
    ui::ChildFrame* first = Open();
    ui::ChildFrame* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(app->ExecuteCommand(kCmdPaletteNotes));
    first->DestroyFrame();
    EXPECT_TRUE(frame->Palette(CMainFrame::kGeneral)->isVisible());
    EXPECT_TRUE(frame->Palette(CMainFrame::kNotes)->isVisible());
    second->DestroyFrame();
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        EXPECT_FALSE(frame->Palette(index)->isVisible()) << CMainFrame::PaletteTitle(index);
}

TEST_F(PaletteWindowsTest, ThePalettesShownWhenTheLastDocumentClosedComeBackWithTheNext) {
    ui::ChildFrame* first = Open();
    ASSERT_NE(first, nullptr);
    for (int command : {kCmdPaletteNotes, kCmdPaletteDynamics, kCmdShowTransport, kCmdShowCounter})
        EXPECT_TRUE(RunCommand(command)) << command;
    std::vector<bool> shown;
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        shown.push_back(frame->Palette(index)->isVisible());
    ASSERT_TRUE(shown[CMainFrame::kNotes] && shown[CMainFrame::kAudio] && !shown[CMainFrame::kClefs]);
    first->DestroyFrame();
    ASSERT_FALSE(frame->Palette(CMainFrame::kNotes)->isVisible());

    ui::ChildFrame* second = Open();
    ASSERT_NE(second, nullptr);
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        EXPECT_EQ(frame->Palette(index)->isVisible(), shown[size_t(index)])
            << CMainFrame::PaletteTitle(index);
    EXPECT_TRUE(CMainFrame::GraphicsPalette()->isVisible());
    second->DestroyFrame();
}

// After a click on a palette, the palette is the active window; the pointer
// resting on a button of the main tool bar still shows its tooltip.
TEST_F(PaletteWindowsTest, TheToolBarsTooltipsShowWhileAPaletteIsTheActiveWindow) {
    ui::ChildFrame* child = Open();
    ASSERT_NE(child, nullptr);
    if (gSplashWindow) gSplashWindow->OnOK(); // it would take the activation back
    QCoreApplication::processEvents();
    QToolButton* button = nullptr;
    for (QToolButton* candidate : frame->Toolbar()->findChildren<QToolButton*>())
        if (!button && candidate->isVisible() && candidate->isEnabled() && !candidate->toolTip().isEmpty())
            button = candidate;
    ASSERT_NE(button, nullptr);
    BasePalette* palette = frame->Palette(CMainFrame::kGeneral);
    palette->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), palette);

    const QPoint pointerBefore = QCursor::pos();
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    // The tooltip comes after the framework's wake-up delay.
    QElapsedTimer clock;
    clock.start();
    while (!QToolTip::isVisible() && clock.elapsed() < std::chrono::milliseconds(kHangBound).count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), button->toolTip());
    QToolTip::hideText();
    QCursor::setPos(pointerBefore);
    child->DestroyFrame();
}

// Opened at their first places, the playback palettes leave the page's first
// two systems in sight.
TEST_F(ShellFixture, TheAudioAndCounterPalettesOpenClearOfTheFirstSystems) {
    auto* document = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    ASSERT_TRUE(document && document->ScoreView());
    CZunaWinView* view = document->ScoreView();
    QCoreApplication::processEvents();
    ASSERT_TRUE(RunCommand(kCmdShowTransport));
    ASSERT_TRUE(RunCommand(kCmdShowCounter));
    const std::vector<QRect> systems = FirstSystemsOnScreen(view, 2);
    ASSERT_EQ(systems.size(), 2u);
    for (int index : {CMainFrame::kAudio, CMainFrame::kCounter}) {
        const QRect palette = frame->Palette(index)->frameGeometry();
        ASSERT_TRUE(frame->Palette(index)->isVisible());
        for (const QRect& system : systems)
            EXPECT_FALSE(palette.intersects(system)) << CMainFrame::PaletteTitle(index);
    }
    view->Frame()->DestroyFrame();
}

// "Symboles 1", "2" and "3" and the mixer open clear of the page's first
// system, the three palettes side by side, each command checked while its
// window is open; run again, the command closes the window and is no longer
// checked. (The test's 800 by 600 screen has no room for the mixer beside
// the palettes as well.)
TEST_F(ShellFixture, TheSymbolPalettesAndTheMixerOpenBesideTheMusicAndCloseOnTheirCommands) {
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    const struct {
        int command;
        std::function<QWidget*()> window;
        const char* name;
    } windows[] = {
        {kCmdPaletteSymbols1, [this] { return frame->Palette(CMainFrame::kSymbols1); }, "Symboles 1"},
        {kCmdPaletteSymbols2, [this] { return frame->Palette(CMainFrame::kSymbols2); }, "Symboles 2"},
        {kCmdPaletteSymbols3, [this] { return frame->Palette(CMainFrame::kSymbols3); }, "Symboles 3"},
        {kCmdMixer, [] { return static_cast<QWidget*>(Mixer::Dialog()); }, "Table de mixage"},
    };
    for (const auto& w : windows) {
        ASSERT_TRUE(RunCommand(w.command)) << w.name;
        ASSERT_TRUE(w.window() && w.window()->isVisible()) << w.name;
        EXPECT_EQ(app->EvaluateCommand(w.command).checked, std::optional<bool>(true)) << w.name;
    }
    QCoreApplication::processEvents();
    const std::vector<QRect> systems = FirstSystemsOnScreen(view, 1);
    ASSERT_EQ(systems.size(), 1u);
    std::vector<QRect> placed;
    for (const auto& w : windows) {
        const QRect shown = w.window()->frameGeometry();
        EXPECT_FALSE(shown.intersects(systems.front())) << w.name << " over the first system";
        if (w.command == kCmdMixer) continue;
        for (const QRect& other : placed)
            EXPECT_FALSE(shown.intersects(other)) << w.name << " over another palette";
        placed.push_back(shown);
    }
    for (const auto& w : windows) {
        ASSERT_TRUE(RunCommand(w.command)) << w.name;
        EXPECT_FALSE(w.window() && w.window()->isVisible()) << w.name;
        EXPECT_EQ(app->EvaluateCommand(w.command).checked, std::optional<bool>(false)) << w.name;
    }
    view->Frame()->DestroyFrame();
}
