// The note tool's ledger-line feedback under the pointer, as the idle pass
// shows it in a score view: lines where a note there would need them, drawn
// on the view's pixels, and the pixels exactly as before once it goes.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/WindowZuna.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/Surface.h"
#include "resources/CommandIds.h"
#include "tools/drag/InsertionHighlight.h"
#include "tools/insert/PaletteToolState.h"

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr int16_t kEighthNoteItem = 9;
constexpr int16_t kEighthRestItem = 10;

class InsertHoverTest : public ShellFixture {
protected:
    void SetUp() override {
        pointerBefore = QCursor::pos();
        ShellFixture::SetUp();
        ResetPaletteToolState();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun"));
        ASSERT_NE(view, nullptr);
        SetPaletteToolKind(kToolNotes);
        SetPaletteToolItem(kEighthNoteItem);
        DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
        DefaultToolbar::ApplyCursorMode(); // also hides the caret, which would blink into the pixels
        Idle(kOutside);
        before = Pixels();
        FindPointerRows();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
        // The pointer is the desktop's: later tests find it where it was.
        QCursor::setPos(pointerBefore);
    }

    QImage Pixels() { return view->GetSurface().Image().copy(); }

    // One idle pass with the pointer at a client point of the view.
    void Idle(QPoint at) {
        QCursor::setPos(view->viewport()->mapToGlobal(at));
        app->OnIdle(0);
    }

    // Down the column kColumn: the first client row whose page point needs one
    // ledger line above a staff, that staff's top line, and a row inside it.
    void FindPointerRows() {
        for (int y = 0; y < view->viewport()->height(); ++y) {
            const Point page = view->PagePointOf(QPoint(kColumn, y));
            System* system = nullptr;
            Staff* staff =
                FindStaffAtPoint(view->WindowZuna::GetDocument(), view->GetPage(), page.h, page.v, system);
            if (!staff) continue;
            const int32_t count = staff->LedgerLineCount(staff->StepFromY(page.v - system->GetTop()));
            if (!ledgerRow && count == 1) {
                ledgerRow = y;
                staffTop = system->GetTop() + staff->GetTop();
            }
            if (ledgerRow && count == 0 && page.v > *staffTop && !insideRow) insideRow = y + 4;
            if (insideRow) break;
        }
        ASSERT_TRUE(ledgerRow && insideRow);
    }

    static constexpr int kColumn = 300;
    const QPoint kOutside{-20, -20};
    QPoint pointerBefore;
    CZunaWinView* view = nullptr;
    QImage before;
    std::optional<int> ledgerRow;
    std::optional<int> insideRow;
    std::optional<int32_t> staffTop; // page units
};

// The pixels that differ between two pictures of the view.
QRegion Changed(const QImage& a, const QImage& b) {
    QRegion changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed += QRect(x, y, 1, 1);
    return changed;
}

} // namespace

TEST_F(InsertHoverTest, ALedgerLineShowsAboveTheStaffAndGoesWithoutATrace) {
    Idle({kColumn, *ledgerRow});
    ASSERT_TRUE(InsertionHighlightShown());
    const QImage shown = Pixels();
    const QRect drawn = Changed(before, shown).boundingRect();
    ASSERT_FALSE(drawn.isEmpty());
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    shown.copy(QRect(kColumn - 100, *ledgerRow - 80, 200, 160))
        .scaled(600, 480)
        .save(QString(ZUNA_TEST_ARTIFACTS) + "/insert-hover-ledger-line.png");
    // A short line across the pointer's column, above the staff's top line.
    EXPECT_LT(drawn.left(), kColumn);
    EXPECT_GT(drawn.right(), kColumn);
    EXPECT_LE(drawn.height(), 3);
    EXPECT_LT(view->PagePointOf(QPoint(kColumn, drawn.bottom())).v, *staffTop);
    EXPECT_LE(std::abs(drawn.center().y() - *ledgerRow), 8);

    // The same point again draws nothing new.
    Idle({kColumn, *ledgerRow});
    EXPECT_EQ(Pixels(), shown);

    // Inside the staff, or with the pointer outside the view, the lines go
    // and every pixel is as it was.
    Idle({kColumn, *insideRow});
    EXPECT_FALSE(InsertionHighlightShown());
    EXPECT_EQ(Pixels(), before);
    Idle({kColumn, *ledgerRow});
    ASSERT_TRUE(InsertionHighlightShown());
    Idle(kOutside);
    EXPECT_FALSE(InsertionHighlightShown());
    EXPECT_EQ(Pixels(), before);
}

TEST_F(InsertHoverTest, NoLinesForARestOrAnotherToolAndTheyGoWhenTheToolChanges) {
    struct Case {
        const char* what;
        uint8_t kind;
        int16_t item;
        int32_t mode;
    };
    const Case cases[] = {
        {"rest", kToolNotes, kEighthRestItem, DefaultToolbar::kInsertMode},
        {"clef tool", kToolClefs, kEighthNoteItem, DefaultToolbar::kInsertMode},
        {"arrow", kToolNotes, kEighthNoteItem, DefaultToolbar::kArrowMode},
        {"eraser", kToolNotes, kEighthNoteItem, DefaultToolbar::kEraserMode},
    };
    for (const Case& c : cases) {
        // Shown with the note tool first, then the tool or mode changes.
        SetPaletteToolKind(kToolNotes);
        SetPaletteToolItem(kEighthNoteItem);
        DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
        Idle({kColumn, *ledgerRow});
        ASSERT_TRUE(InsertionHighlightShown()) << c.what;
        SetPaletteToolKind(c.kind);
        SetPaletteToolItem(c.item);
        DefaultToolbar::SetCursorMode(c.mode);
        Idle({kColumn, *ledgerRow + 1});
        EXPECT_FALSE(InsertionHighlightShown()) << c.what;
        EXPECT_EQ(Pixels(), before) << c.what;
    }
}

// The transport palette stands over the view where the pointer shows lines:
// the pointer moving onto it leaves the view although it stays within the
// view's rectangle, and the lines go until it comes back.
TEST_F(InsertHoverTest, TheLinesGoWhileThePointerIsOverAPaletteStandingOnTheView) {
    const QPoint at(kColumn, *ledgerRow);
    BasePalette* audio = frame->Palette(CMainFrame::kAudio);
    audio->move(view->viewport()->mapToGlobal(at) - QPoint(20, 10));
    ASSERT_TRUE(RunCommand(kCmdShowTransport));
    ASSERT_TRUE(audio->isVisible());
    Idle(at);
    ASSERT_TRUE(InsertionHighlightShown());

    // What the window system tells the view as the pointer crosses onto the palette.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    Idle(at + QPoint(1, 0));
    EXPECT_FALSE(InsertionHighlightShown());
    EXPECT_EQ(Pixels(), before);

    QEnterEvent enter(at, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &enter);
    Idle(at);
    EXPECT_TRUE(InsertionHighlightShown());
}

// A window closed while it shows the lines takes the screen saved under them
// with it: nothing of it is left for a later window to be given.
TEST_F(InsertHoverTest, ClosingTheWindowWhileTheLinesShowLeavesNothingOfItsScreen) {
    Idle({kColumn, *ledgerRow});
    ASSERT_TRUE(InsertionHighlightShown());
    ASSERT_TRUE(RunCommand(kCmdFileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->ChildFrames().empty());
    EXPECT_FALSE(InsertionHighlightShown());
}

// Another window opened, and then the first chosen again from the Window
// menu, while the pointer stays where the first window showed the lines: the
// lines go from the first window's page, which shows no trace of them.
TEST_F(InsertHoverTest, AnotherWindowMadeCurrentTakesTheLinesOffTheFirst) {
    const QPoint at(kColumn, *ledgerRow);
    Idle(at);
    ASSERT_TRUE(InsertionHighlightShown());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("other.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"), copy));
    CZunaWinView* other = OpenShownScore(copy);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WindowZuna::instance, other);
    Idle(at);
    EXPECT_EQ(Pixels(), before) << "the lines stay on the window that is no longer current";

    ASSERT_TRUE(RunCommand(kCmdWindowListFirst));
    ASSERT_EQ(WindowZuna::instance, view);
    Idle(at);
    EXPECT_TRUE(InsertionHighlightShown());
    Idle(kOutside);
    EXPECT_EQ(Pixels(), before);
}
