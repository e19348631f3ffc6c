// The palettes and the main toolbar as the program sees them: each palette of
// the frame is its facade (a WrapPalette and the floating palette in one
// object), and the toolbar's mode switch leaves handle editing behind.
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "app/paletteArticolazioni.h"
#include "app/paletteChiavi.h"
#include "app/paletteDinamiche.h"
#include "app/paletteNote.h"
#include "app/paletteSimboli1.h"
#include "app/paletteSimboli2.h"
#include "app/paletteSimboli3.h"
#include "app/paletteSwitch.h"
#include "app/paletteTesto.h"
#include "display/Toolbar.h"
#include "display/handles/ControlPoint.h"
#include "edit/delete/EditClear.h"
#include "resources/CommandIds.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"

#include <QPointer>

#include <functional>

namespace {

// Runs the started program on the minuet and checks two things: what each palette object is at run
// time, and how cursor modes treat the handles shown on the score. SetUp opens the score in a
// view, whose control points and viewport cursor the mode tests read after driving the frame's
// commands or DefaultToolbar's static calls. The palette tool state and the edit targets outlive a
// single test, so they are reset around it. The death test at the WrapPalette base stands apart
// and needs no shell.
class PaletteFacadesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ResetPaletteToolState();
        ClearEditTargets(); // no handle kind stays switched on for the next test
        ShellFixture::TearDown();
    }

    // Reads the view's own list of control points, not the flags that choose handle kinds; an
    // empty list gives a null first object.
    bool HandlesShown() { return view->GetControlPoints()->FirstObject() != nullptr; }

    CZunaWinView* view = nullptr;
};

// One instantiation per facade class gives the case table a plain function to store. The cast
// looks at the object's run-time type, so a null palette or one of another class yields false.
template <class Facade> bool IsInPaletteFacadesTest(BasePalette* palette) {
    return dynamic_cast<Facade*>(palette) != nullptr;
}

} // namespace

TEST_F(PaletteFacadesTest, EachPaletteOfTheFrameIsItsFacade) {
    struct Case {
        int index;
        std::function<bool(BasePalette*)> isFacade;
        uint8_t toolKind; // 0: the general palette, which chooses no tool
    };
    const Case cases[] = {
        {CMainFrame::kGeneral, &IsInPaletteFacadesTest<paletteSwitch>, 0},
        {CMainFrame::kNotes, &IsInPaletteFacadesTest<paletteNote>, kToolNotes},
        {CMainFrame::kDynamics, &IsInPaletteFacadesTest<paletteDinamiche>, kToolDynamics},
        {CMainFrame::kArticulations, &IsInPaletteFacadesTest<paletteArticolazioni>, kToolArticulations},
        {CMainFrame::kClefs, &IsInPaletteFacadesTest<paletteChiavi>, kToolClefs},
        {CMainFrame::kText, &IsInPaletteFacadesTest<paletteTesto>, kToolText},
        {CMainFrame::kSymbols1, &IsInPaletteFacadesTest<paletteSimboli1>, kToolSymbols1},
        {CMainFrame::kSymbols2, &IsInPaletteFacadesTest<paletteSimboli2>, kToolSymbols2},
        {CMainFrame::kSymbols3, &IsInPaletteFacadesTest<paletteSimboli3>, kToolSymbols3},
    };
    for (const Case& c : cases) {
        BasePalette* palette = frame->Palette(c.index);
        ASSERT_NE(palette, nullptr) << c.index;
        EXPECT_TRUE(c.isFacade(palette)) << c.index;
        auto* facade = dynamic_cast<WrapPalette*>(palette);
        ASSERT_NE(facade, nullptr) << c.index;
        // A facade that left Refresh to the WrapPalette base would end the whole test program
        // here, as the death test below shows.
        facade->Refresh(0); // every facade answers it
        auto* symbols = dynamic_cast<SymbolPalette*>(palette);
        // A palette that is not a SymbolPalette counts as tool kind 0, which is what the kGeneral
        // row expects.
        EXPECT_EQ(symbols ? symbols->ToolKind() : 0, c.toolKind) << c.index;
    }
    // The audio and counter palettes are no facades.
    EXPECT_EQ(dynamic_cast<WrapPalette*>(frame->Palette(CMainFrame::kAudio)), nullptr);
    EXPECT_NE(dynamic_cast<Toolbar*>(DefaultToolbar::Instance()), nullptr);
}

// The facade is both a QWidget and a Window. Deleting it through the Window side must run the
// whole destructor; the QPointer turns null once the QWidget part is gone, so the check never
// touches freed memory.
TEST_F(PaletteFacadesTest, AFacadeDestroyedAsAWindowTakesItsPaletteAlong) {
    auto* facade = new paletteChiavi(nullptr);
    QPointer<QWidget> palette(facade);
    Window* window = facade;
    delete window;
    EXPECT_TRUE(palette.isNull());
}

TEST(WrapPaletteDeathTest, AFacadeThatDoesNotAnswerRefreshEndsTheProgram) {
    struct Unanswered : WrapPalette {};
    Unanswered facade;
    facade.Notify(1); // answered by the base with nothing
    // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
    // so changing the assertion's file name or line number in WrapPalette breaks this test.
    EXPECT_DEATH(facade.Refresh(1), "Assertion failed: 0, file WrapPalette, line 18");
}

TEST_F(PaletteFacadesTest, InsertionAndTheEraserTakeEveryHandleAwayFirst) {
    // Two routes go through the frame's commands, the third through the toolbar's static calls,
    // where setting the mode and applying it are separate steps.
    const std::function<void()> switches[] = {
        [this] { ASSERT_TRUE(RunCommand(kCmdCursorEraser)); },
        [this] { ASSERT_TRUE(RunCommand(kCmdCursorInsert)); },
        [] {
            DefaultToolbar::SetCursorMode(DefaultToolbar::kEraserMode);
            DefaultToolbar::ApplyCursorMode();
        },
    };
    for (const auto& toMode : switches) {
        // Each round goes back to the arrow and shows the stem handles again, since the round
        // before took them away; without handles on show the checks after the switch would prove
        // nothing.
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        ASSERT_TRUE(RunCommand(kCmdHandlesStems));
        ASSERT_TRUE(HandlesShown());
        toMode();
        EXPECT_FALSE(HandlesShown());
        EXPECT_FALSE(ControlPointFlags::AnyShown());
        EXPECT_NE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(PaletteFacadesTest, WhileTheScorePlaysTheModeNeitherChangesNorIsApplied) {
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    const Qt::CursorShape shape = view->viewport()->cursor().shape();
    // Eraser mode is stored while the handles still show. Applying it would normally remove them,
    // so handles that remain after ApplyCursorMode show that playing blocked it, and a mode still
    // at eraser shows that the change to insert was refused.
    DefaultToolbar::Instance()->SetCursorModeDirect(DefaultToolbar::kEraserMode);
    gPlaying = true;
    DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kEraserMode);
    DefaultToolbar::ApplyCursorMode();
    EXPECT_TRUE(HandlesShown());
    EXPECT_EQ(view->viewport()->cursor().shape(), shape);
}
