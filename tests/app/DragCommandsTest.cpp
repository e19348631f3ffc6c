// The drags and the edit-handle commands in the running shell: a note dragged
// on the view by the mouse events the view receives, undone by Undo and put
// back by Escape, and the Tools menu's handle toggles.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/SymbolPalette.h"
#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/StemCP.h"
#include "edit/SymbolAtPoint.h"
#include "model/marks/PageText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/Dragger.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DragCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ClearShownHandleKinds();
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The first chord of the page's first measure.
    ChordSymbol* FirstChord() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        return ChordSymbolChordRel::GetChordSymbol(chord);
        return nullptr;
    }
    // A pixel of the viewport on a head of the chord, as the view converts it; (-1, -1) when none.
    QPoint PixelOnHead(ChordSymbol* chordSymbol) const { return PixelOnHeadIn(view, chordSymbol); }
    static QPoint PixelOnHeadIn(CZunaWinView* view, ChordSymbol* chordSymbol) {
        for (int py = 0; py < view->viewport()->height(); ++py)
            for (int px = 0; px < view->viewport()->width(); ++px) {
                const Point at = view->PagePointOf(QPoint(px, py));
                GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
                if (view->GetSheet()->HitTest(at.h, at.v, nullptr) == chordSymbol &&
                    FindChordNoteAt(chordSymbol, at.v, crd))
                    return QPoint(px, py);
            }
        return QPoint(-1, -1);
    }
    // The page's title, "Menuet".
    PageText* Title() const {
        for (PageText* text : Children<PagePageTextRel>(view->GetPage()))
            if (text->GetText() == "Menuet") return text;
        return nullptr;
    }
    // The page positions of the borders between the window sheet's cells:
    // across (the left edges of all columns but the first) or down.
    std::set<int32_t> CellBorders(bool across) const {
        std::set<int32_t> borders;
        WindowSheet* sheet = view->GetSheet();
        for (int i = 0; i < sheet->CellCount(); ++i) {
            const Rect& cell = sheet->Cell(i).rectangle;
            const int32_t edge = across ? cell.left : cell.top;
            if (edge > 0) borders.insert(edge);
        }
        return borders;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) { MouseIn(view, type, at, buttons); }
    static void MouseIn(CZunaWinView* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), target->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target->viewport(), &event);
    }

    // A pixel of the viewport inside the object's drawn bounds that hits it; (-1, -1) when none.
    QPoint PixelOf(DrawPatch* object) const {
        for (int py = 0; py < view->viewport()->height(); py += 2)
            for (int px = 0; px < view->viewport()->width(); px += 2) {
                const Point at = view->PagePointOf(QPoint(px, py));
                if (view->GetSheet()->HitTest(at.h, at.v, nullptr) == object) return QPoint(px, py);
            }
        return QPoint(-1, -1);
    }
    // A palette's tool chosen by its button, as the user chooses it.
    void ChooseTool(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        ASSERT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        QToolButton* button = PaletteItemButton(palette, kind, item);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
    }
    static std::vector<uint8_t> SavedBytesOf(CZunaWinView* window) {
        CurrentPoolScope scope(window->GetPool());
        return SavedBytes();
    }
    static constexpr int16_t kHairpinItem = 18;

    CZunaWinView* view = nullptr;
};

TEST_F(DragCommandsTest, ANoteDraggedUpOnTheViewIsOneStepThatUndoAndEscapeTakeBack) {
    ChordSymbol* chordSymbol = FirstChord();
    ASSERT_NE(chordSymbol, nullptr);
    const QPoint head = PixelOnHead(chordSymbol);
    ASSERT_GE(head.x(), 0);
    GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(FindChordNoteAt(chordSymbol, view->PagePointOf(head).v, crd));
    auto* note = dynamic_cast<Note*>(crd.GetGenericNote());
    ASSERT_NE(note, nullptr);
    const int16_t step = note->GetStep();
    const QPoint up(head.x(), head.y() - 20);

    ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(head), "the first chord's head"));
    ASSERT_NE(DragSession::Active(), nullptr);
    Mouse(QEvent::MouseMove, up, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, up, Qt::NoButton);
    EXPECT_EQ(DragSession::Active(), nullptr);
    EXPECT_GT(note->GetStep(), step);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(note->GetStep(), step);

    // Escape in the middle of the drag: as it was, and the first drag, undone,
    // is still there to redo.
    ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(head), "the first chord's head"));
    Mouse(QEvent::MouseMove, up, Qt::LeftButton);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_EQ(DragSession::Active(), nullptr);
    EXPECT_EQ(note->GetStep(), step);
    EXPECT_FALSE(view->CanUndo());
    EXPECT_TRUE(view->CanRedo());
    Mouse(QEvent::MouseButtonRelease, up, Qt::NoButton);
    EXPECT_EQ(note->GetStep(), step);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_GT(note->GetStep(), step);
}

// The doors of a drag that leave the score as it was leave Undo as it was:
// Escape in the middle of a drag of the title after an edit, a hairpin pulled
// out with its tool and put back by Escape (its placement goes with it), and
// Undo pressed during a drag, which puts the drag back and nothing more.
TEST_F(DragCommandsTest, ADragPutBackLeavesTheStepBeforeItToUndoAndRedo) {
    const auto bytes = [this] { return SavedBytesOf(view); };
    const QPoint title = PixelOf(Title());
    ASSERT_GE(title.x(), 0);
    const QPoint by(60, 30);
    const struct {
        const char* name;
        std::function<void()> putBack;
    } cases[] = {
        {"Escape in a drag of the title",
         [&] {
             ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(title), "the title"));
             Mouse(QEvent::MouseMove, title + by, Qt::LeftButton);
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(view, &escape);
             Mouse(QEvent::MouseButtonRelease, title + by, Qt::NoButton);
         }},
        {"Escape in a hairpin pulled out with its tool",
         [&] {
             ChooseTool(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, kHairpinItem);
             const QPoint at = PixelOnHead(FirstChord()) + QPoint(0, 60);
             ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(at), "the staff"));
             Mouse(QEvent::MouseMove, at + QPoint(80, 0), Qt::LeftButton);
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(view, &escape);
             Mouse(QEvent::MouseButtonRelease, at + QPoint(80, 0), Qt::NoButton);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
         }},
        {"Undo during a drag of the title",
         [&] {
             ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(title), "the title"));
             Mouse(QEvent::MouseMove, title + by, Qt::LeftButton);
             ASSERT_TRUE(RunCommand(kCmdEditUndo));
             Mouse(QEvent::MouseButtonRelease, title + by, Qt::NoButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step before: the first chord's head dragged up.
        const std::vector<uint8_t> before = bytes();
        const QPoint head = PixelOnHead(FirstChord());
        ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(head), "the first chord's head"));
        Mouse(QEvent::MouseMove, head + QPoint(0, -20), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, head + QPoint(0, -20), Qt::NoButton);
        const std::vector<uint8_t> edited = bytes();
        ASSERT_NE(edited, before);

        c.putBack();
        EXPECT_EQ(DragSession::Active(), nullptr);
        EXPECT_EQ(bytes(), edited);
        EXPECT_TRUE(SamePixels(ShownPage(view), RedrawnInFull(view), "put-back"));
        ASSERT_TRUE(view->CanUndo());
        EXPECT_FALSE(view->CanRedo());
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(bytes(), edited);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

// File > Close while a note of the second window is dragged, the button
// still held and the focus not in that view: the window closing puts the drag
// back on its own, without drawing in the view that goes, and the program
// goes on with the first window.
TEST_F(DragCommandsTest, ClosingAWindowDuringADragOutsideTheFocusPutsTheDragBackAndCloses) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("second.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), copy));
    CZunaWinView* second = OpenShownScore(copy);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view);
    const QPoint head = PixelOnHeadIn(second, FirstChordSymbol(second->WindowZuna::GetDocument()));
    ASSERT_GE(head.x(), 0);
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    ASSERT_TRUE(PressToDrag(second->viewport(), QPointF(head), "the second window's first head"));
    for (int dy : {-10, -20})
        MouseIn(second, QEvent::MouseMove, head + QPoint(0, dy), Qt::LeftButton);
    ASSERT_TRUE(DragSession::IsActiveIn(second));
    ASSERT_TRUE(DragSession::Active()->GetDragger()->HasMoved());
    ASSERT_FALSE(second->hasFocus() || second->viewport()->hasFocus());

    AnswerNoToKeepingChanges();
    ASSERT_TRUE(RunCommand(kCmdFileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DragSession::Active(), nullptr);
    ASSERT_EQ(CommandContext::CurrentView(), view);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    // The first window still edits: a drag there is one step, as ever.
    const QPoint first = PixelOnHead(FirstChord());
    ASSERT_GE(first.x(), 0);
    ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(first), "the first chord's head"));
    Mouse(QEvent::MouseMove, first + QPoint(0, -20), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, first + QPoint(0, -20), Qt::NoButton);
    EXPECT_TRUE(view->CanUndo());
}

TEST_F(DragCommandsTest, TheToolsMenuTogglesTheHandleKindsAndHidesThemAll) {
    for (int command :
         {kCmdHandlesStems, kCmdHandlesTies, kCmdHandlesStaves, kCmdHandlesTuplets, kCmdHandlesBarLine,
          kCmdHandlesSlurs, kCmdHideHandles, kCmdHandleLeft, kCmdHandleDown})
        EXPECT_TRUE(app->EvaluateCommand(command).handled) << command;
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    EXPECT_TRUE(ControlPointFlags::IsShown(HandleKind::Stems));
    EXPECT_NE(view->GetControlPoints()->FirstObject(), nullptr);
    ASSERT_TRUE(RunCommand(kCmdHandlesBarLine));
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    EXPECT_FALSE(ControlPointFlags::IsShown(HandleKind::Stems));
    EXPECT_TRUE(ControlPointFlags::IsShown(HandleKind::BarLines));
    bool onlyBarLines = true;
    WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
        onlyBarLines = onlyBarLines && dynamic_cast<MeasureCP*>(handle) != nullptr;
    });
    EXPECT_TRUE(onlyBarLines);
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    EXPECT_EQ(view->GetControlPoints()->FirstObject(), nullptr);
    EXPECT_FALSE(ControlPointFlags::AnyShown());
}

} // namespace

// At the zoom a window opens at, the arrow pressed on the title where the
// pixel falls on the border between two cells of the window sheet (device
// column 299 here) takes the title and drags it.
TEST_F(DragCommandsTest, TheTitlePressedOnACellBorderIsDragged) {
    ASSERT_EQ(view->GetPort()->_zoomRatio, GraphicPort::kNewPortZoom);
    PageText* title = Title();
    ASSERT_NE(title, nullptr);
    const Rect bounds = title->PageRect(view->GetPort());
    const std::set<int32_t> borders = CellBorders(true);
    const int top = PageToDevice(view, bounds.left, bounds.top).y();
    const int bottom = PageToDevice(view, bounds.left, bounds.bottom).y();
    QPoint at(-1, -1);
    for (int py = top; py <= bottom && at.x() < 0; ++py)
        for (int px = 0; px < view->viewport()->width(); ++px) {
            const Point page = view->PagePointOf(QPoint(px, py));
            if (borders.count(page.h) && title->HitTest(view->GetPort(), view->GetPage(), page.h, page.v)) {
                at = QPoint(px, py);
                break;
            }
        }
    ASSERT_GE(at.x(), 0) << "no pixel of the title on a cell border";
    EXPECT_EQ(at.x(), 299);
    Point before{}, after{};
    title->GetPosition(before);
    const QPoint to = at + QPoint(30, 20);
    ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(at), "the title"));
    ASSERT_NE(DragSession::Active(), nullptr);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    title->GetPosition(after);
    EXPECT_GT(after.h, before.h);
    EXPECT_GT(after.v, before.v);
}

// At any zoom, a pixel whose page point falls on a border between two cells
// of the window sheet hits something wherever the points just either side
// of it hit the same object, which holds it too.
TEST_F(DragCommandsTest, APixelOnACellBorderHitsWhatLiesAcrossItAtEveryZoom) {
    // Every other pixel along a border line is enough to meet every object across it.
    constexpr int kAlong = 2;
    // Not every zoom puts a pixel exactly on a border; those that do are checked.
    int checked = 0;
    for (int zoom : {kCmdZoom50, kCmdZoom75, kCmdZoom100, kCmdZoom150, kCmdZoom200, kCmdZoomIn, kCmdZoomIn}) {
        ASSERT_TRUE(RunCommand(zoom));
        view->UpdateNow();
        WindowSheet* sheet = view->GetSheet();
        auto check = [&](QPoint pixel, int32_t stepH, int32_t stepV) {
            const Point p = view->PagePointOf(pixel);
            DrawPatch* before = sheet->HitTest(p.h - stepH, p.v - stepV, nullptr);
            if (!before || sheet->HitTest(p.h + stepH, p.v + stepV, nullptr) != before ||
                !before->HitTest(view->GetPort(), view->GetPage(), p.h, p.v))
                return;
            ++checked;
            EXPECT_NE(sheet->HitTest(p.h, p.v, nullptr), nullptr)
                << "zoom " << view->GetPort()->_zoomRatio << " at " << p.h << "," << p.v;
        };
        const std::set<int32_t> columns = CellBorders(true), rows = CellBorders(false);
        const int width = view->viewport()->width(), height = view->viewport()->height();
        for (int px = 0; px < width; ++px)
            if (columns.count(view->PagePointOf(QPoint(px, 0)).h))
                for (int py = 0; py < height; py += kAlong)
                    check(QPoint(px, py), 1, 0);
        for (int py = 0; py < height; ++py)
            if (rows.count(view->PagePointOf(QPoint(0, py)).v))
                for (int px = 0; px < width; px += kAlong)
                    check(QPoint(px, py), 0, 1);
    }
    EXPECT_GT(checked, 0);
}
