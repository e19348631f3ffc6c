/*
 * Drives the main frame's palettes, toolbar and child windows and checks the state they report.
 * Apart from the first test, which builds a BasePalette on its own, the tests use ShellFixture
 * itself as their fixture and work through its app and frame. EvaluateCommand reads whether a
 * command is enabled or checked, while ExecuteCommand and RunCommand carry it out. The global
 * gPlaying stands for a running playback and is set by hand. OpenChild supplies windows without a
 * document; the cascade test opens real scores from a temporary folder.
 */
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CChildFrame.h"
#include "app/DefaultToolbar.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ScrollView.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidgetAction>

TEST(BasePaletteTest, ButtonsStandInTwoColumnsButTheLastTwoKeepTheirFlags) {
    const struct {
        int buttons;
        // A flag is expected at each odd index below the count less two. With 6 buttons that gives
        // 1 and 3, but not 5; with 5 buttons only 1, since 3 is already one of the last two; with
        // 3 or fewer there is none.
        std::vector<bool> wrapped;
    } cases[] = {
        {2, {false, false}},
        {3, {false, false, false}},
        {5, {false, true, false, false, false}},
        {6, {false, true, false, true, false, false}},
    };
    for (const auto& c : cases) {
        BasePalette palette(nullptr);
        // The same command serves for every button, because the check reads flags by position and
        // not by code.
        palette.SetButtons(std::vector<int>(size_t(c.buttons), kCmdPaletteNotes));
        palette.WrapInTwoColumns();
        std::vector<bool> wrapped;
        for (int i = 0; i < c.buttons; ++i)
            wrapped.push_back(palette.IsWrapped(i));
        EXPECT_EQ(wrapped, c.wrapped) << c.buttons;
    }
}

TEST_F(ShellFixture, EachPaletteFloatsWithItsTitleAndButtons) {
    const struct {
        int index;
        const char* title;
        int buttons;
    } cases[] = {{CMainFrame::kGeneral, "Gen.", 12}, {CMainFrame::kNotes, "Notes", 34},
                 {CMainFrame::kClefs, "Clés", 10},   {CMainFrame::kSymbols3, "Symboles 3", 24},
                 {CMainFrame::kAudio, "Audio", 0},   {CMainFrame::kCounter, "Compteur", 0}};
    for (const auto& c : cases) {
        BasePalette* palette = frame->Palette(c.index);
        EXPECT_EQ(palette->windowTitle().toStdString(), c.title);
        EXPECT_EQ(palette->ButtonCount(), c.buttons) << c.title;
    }
    EXPECT_EQ(frame->Palette(CMainFrame::kGeneral)->pos(), QPoint(564, 100)); // first-run place
}

TEST_F(ShellFixture, TheMainToolbarStartsDisabledWithItsBoxesFilled) {
    DefaultToolbarMFC* toolbar = frame->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    // The toolbar is disabled as a whole before any score is open, yet its boxes must already hold
    // their entries.
    EXPECT_TRUE(toolbar->ControlsDisabled());
    EXPECT_EQ(toolbar->ZoomCombo()->count(), 11);
    EXPECT_EQ(toolbar->ZoomCombo()->itemText(9), "Page");
    EXPECT_EQ(toolbar->VoiceCombo()->count(), 9);
    EXPECT_EQ(toolbar->VoiceCombo()->itemText(0), "Toutes");
    EXPECT_EQ(toolbar->PageCombo()->itemText(0), "1");
    EXPECT_FALSE(toolbar->ZoomCombo()->isEnabled());
    EXPECT_EQ(toolbar->UserButtonCode(0), 6001);
    EXPECT_EQ(toolbar->UserButtonCode(7), 9007);

    // While the score plays the zoom box stays usable, the others do not.
    toolbar->EnableControls();
    // The zoom box was found disabled above, so finding it enabled after this call shows the
    // effect of EnableControls and not the starting state.
    toolbar->DisableControls();
    EXPECT_TRUE(toolbar->ZoomCombo()->isEnabled());
    EXPECT_FALSE(toolbar->VoiceCombo()->isEnabled());
    EXPECT_FALSE(toolbar->PageCombo()->isEnabled());
    EXPECT_FALSE(toolbar->UserButton(3)->isEnabled());
}

TEST_F(ShellFixture, TheToolbarSwitchShowsAndHidesTheToolbar) {
    ASSERT_TRUE(frame->Toolbar()->isVisible());
    // The check mark has to agree with the visibility just asserted, before the command flips it.
    EXPECT_EQ(app->EvaluateCommand(kCmdViewToolbar).checked, true);
    EXPECT_TRUE(app->ExecuteCommand(kCmdViewToolbar));
    EXPECT_FALSE(frame->Toolbar()->isVisible());
    // No event is needed after setting the flag: the next EvaluateCommand must already see it.
    gPlaying = true;
    EXPECT_FALSE(app->EvaluateCommand(kCmdViewToolbar).enabled);
}

namespace {
// A child frame with a plain view, as the document template would make one.
CChildFrame* OpenChild(CMainFrame* frame) {
    // The view goes in before the frame joins the main frame and is shown. Callers end the window
    // with DestroyFrame or close, not with delete.
    auto* child = new CChildFrame();
    child->SetView(new ui::ScrollView());
    frame->AddChildFrame(child);
    child->ShowFrame();
    return child;
}
} // namespace

TEST_F(ShellFixture, EveryNewChildFrameShowsTheGeneralPalette) {
    // Without this precondition a palette that was visible from the start would pass the test.
    ASSERT_FALSE(frame->Palette(CMainFrame::kGeneral)->isVisible());
    CChildFrame* child = OpenChild(frame);
    EXPECT_TRUE(frame->Palette(CMainFrame::kGeneral)->isVisible());
    child->DestroyFrame();
}

TEST_F(ShellFixture, WhilePlayingAChildFrameNeitherClosesNorGivesUpActivationNorOffersItsLists) {
    CChildFrame* first = OpenChild(frame);
    CChildFrame* second = OpenChild(frame);
    // The window opened last is the active one. The refused activation below proves something only
    // if the first is not active yet.
    ASSERT_EQ(frame->ActiveChild(), second);
    gPlaying = true;
    frame->ActivateChild(first);
    EXPECT_EQ(frame->ActiveChild(), second);
    // In Qt close() is a request that the widget may refuse, so the count of frames tells whether
    // it went through.
    second->close();
    EXPECT_EQ(frame->ChildFrames().size(), 2u);
    for (int command : {kCmdRecentFileFirst + 1, kCmdWindowListFirst})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;

    gPlaying = false;
    // The same calls now succeed with nothing changed but the flag, which shows that playback
    // alone held them back.
    EXPECT_TRUE(app->EvaluateCommand(kCmdWindowListFirst).enabled);
    second->close();
    EXPECT_EQ(frame->ChildFrames().size(), 1u);
    first->DestroyFrame();
}

// Every button and box of the main toolbar names itself in French when the
// pointer rests on it, as the palettes' buttons do: none is silent, and none
// shows its command's number.
TEST_F(ShellFixture, EveryItemOfTheMainToolbarHasAFrenchToolTip) {
    DefaultToolbarMFC* toolbar = frame->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    int items = 0;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) continue;
        QWidget* control = toolbar->widgetForAction(action);
        // A QWidgetAction's control carries its own tip. For a plain action QAction::toolTip falls
        // back on the action's text when no tip is set, so a button named by its command number
        // would show that number, which the toInt check catches.
        const QString tip =
            qobject_cast<QWidgetAction*>(action) && control ? control->toolTip() : action->toolTip();
        bool number = false;
        tip.toInt(&number);
        EXPECT_FALSE(tip.trimmed().isEmpty() || number)
            << "item " << items << " (" << action->data().toInt() << "): \"" << tip.toStdString() << "\"";
        ++items;
    }
    // The total also keeps the loop from passing on an empty toolbar.
    EXPECT_EQ(items, 21); // three boxes, three modes, eight user buttons, seven buttons
    EXPECT_EQ(toolbar->ZoomCombo()->toolTip(), "Zoom");
    EXPECT_EQ(toolbar->VoiceCombo()->toolTip(), "Voix affichées");
    EXPECT_EQ(toolbar->PageCombo()->toolTip(), "Page affichée");
}

// "En cascade" keeps the score windows at the size a new window opens with,
// each a step lower and to the right of the one under it.
TEST_F(ShellFixture, CascadeKeepsTheWindowsAtTheSizeANewWindowOpensWith) {
    QTemporaryDir folder;
    for (const char* name : {"first.zun", "second.zun"}) {
        ASSERT_TRUE(WriteBuilderScore(folder.filePath(name), 1, 1, 2));
        ASSERT_NE(OpenShownScore(folder.filePath(name)), nullptr) << name;
    }
    ASSERT_TRUE(RunCommand(kCmdWindowCascade));
    const std::vector<ui::ChildFrame*> frames = frame->ChildFrames();
    ASSERT_EQ(frames.size(), 2u);
    const QSize area = frames.front()->mdiArea()->viewport()->size();
    for (ui::ChildFrame* child : frames) {
        // Three quarters of the area in whole numbers: in an area 1000 wide a window must be at
        // least 750 wide, as 750 * 4 = 1000 * 3.
        EXPECT_GE(child->width() * 4, area.width() * 3);
        EXPECT_GE(child->height() * 4, area.height() * 3);
        // The step of the cascade must not push a window past the edge of the area.
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(child->geometry()));
    }
    EXPECT_NE(frames[0]->pos(), frames[1]->pos());
}
