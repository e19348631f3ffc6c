// The graphics palette and the graphic-object commands in the running shell:
// the tool buttons choose their tool in insertion mode, the handle toggles of
// the graphic kinds are live, and the popup commands apply their items' values.
#include "app/GraphicObjectCommands.h"
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "ViewPixels.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/WindowSheet.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Runs the graphics commands on the shown minuet and checks what they leave in the model, in the
// saved bytes and among the window's handles. Several tests put shapes straight into the first
// cell inside an edit bracket and then let commands or mouse gestures act on them; others draw
// with the tools themselves. Byte snapshots taken around a step show whether it changed the score
// and whether Undo takes back just that step. Tool, cursor mode and shown handle kinds outlive a
// single test, so TearDown resets them before the shell goes.
class GraphicObjectCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use the view
        // without checking it again.
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // A drag that a failed test left running is ended first, while the view and its score
        // still exist.
        DragSession::Cancel(false);
        ClearShownHandleKinds();
        ResetPaletteToolState();
        // The tool buttons chose insertion: the next tests start with the arrow.
        DefaultToolbar::SetCursorMode(DefaultToolbar::kArrowMode);
        ShellFixture::TearDown();
    }
    // The staff symbols of kind T on the shown page.
    template <class T> std::vector<T*> OnPage() const {
        // The objects come in document order, system by system and cell by cell. The list is built
        // anew at each call, so it follows Undo and Redo, but the pointers in it belong to the
        // score.
        std::vector<T*> found;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (auto* object = dynamic_cast<T*>(symbol)) found.push_back(object);
        return found;
    }
    std::vector<QuadratoObj*> Rectangles() const { return OnPage<QuadratoObj>(); }
    // The viewport pixel nearest to the page point.
    QPoint PixelAt(Point target) const {
        // Searches backwards through PagePointOf: every second pixel in both directions is turned
        // into a page point, and the one with the smallest sum of horizontal and vertical distance
        // wins. The answer therefore has even coordinates, and on a tie the first pixel found
        // stays. A viewport without area gives (-1, -1).
        QPoint best(-1, -1);
        int64_t bestDistance = INT64_MAX;
        for (int py = 0; py < view->viewport()->height(); py += 2)
            for (int px = 0; px < view->viewport()->width(); px += 2) {
                const Point at = view->PagePointOf(QPoint(px, py));
                // Widened to 64 bits before subtracting, so that distant coordinates cannot
                // overflow.
                const int64_t d = std::abs(int64_t(at.h) - target.h) + std::abs(int64_t(at.v) - target.v);
                if (d < bestDistance) bestDistance = d, best = QPoint(px, py);
            }
        return best;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    // The groups on the page, and the groups that the window's group handles
    // stand for.
    std::vector<CompositeObj*> Groups() const { return OnPage<CompositeObj>(); }
    // Collects one entry for each group handle in the window's ring, not one for each group.
    // Comparing it with Groups() thus also catches a group with two handles, or a handle that
    // still stands for a group no longer on the page.
    std::vector<CompositeObj*> GroupsWithHandles() const {
        std::vector<CompositeObj*> found;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* typed = dynamic_cast<CompositeObjCP*>(handle)) found.push_back(typed->GetGroup());
        });
        return found;
    }

    CZunaWinView* view = nullptr;
};

TEST_F(GraphicObjectCommandsTest, TheGraphicButtonsChooseTheirToolAndTheHandleTogglesAreLive) {
    for (int command :
         {kCmdGraphicsLine, kCmdGraphicsRoundRectangle, kCmdGraphicsLineTypeMenu, kCmdGroupGraphics,
          kCmdUngroupGraphics, kCmdLineTypeFirst, kCmdSpecialLineLast, kCmdLineThicknessLast,
          kCmdHandlesLines, kCmdHandlesRectangles, kCmdHandlesEllipses, kCmdHandlesGroups})
        EXPECT_TRUE(app->EvaluateCommand(command).handled) << command;
    ASSERT_TRUE(RunCommand(kCmdGraphicsRectangle));
    EXPECT_EQ(GetPaletteToolKind(), kToolGraphics);
    EXPECT_EQ(GetPaletteToolItem(kToolGraphics), 2);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kInsertMode);

    // The command is a toggle: the first run shows the handles of the rectangles, the second hides
    // them again.
    ASSERT_TRUE(RunCommand(kCmdHandlesRectangles));
    EXPECT_TRUE(ControlPointFlags::IsShown(HandleKind::Rectangles));
    ASSERT_TRUE(RunCommand(kCmdHandlesRectangles));
    EXPECT_FALSE(ControlPointFlags::IsShown(HandleKind::Rectangles));
    // Choosing the tool and toggling its handles must not put a shape on the page by themselves.
    EXPECT_TRUE(Rectangles().empty());
}

// The line attribute commands keep the marked area: a second attribute goes
// to the same objects without marking them again.
TEST_F(GraphicObjectCommandsTest, AttributeCommandsKeepTheMarkedArea) {
    Cerchio* ellipse = nullptr;
    {
        // The ellipse goes into the model directly, so the test depends on the attribute commands
        // and not on the drawing tool. The insertion stands between BeginEdit and EndEdit, and the
        // block closes before any command runs.
        BorrowedDeviceContext bracket(*view);
        MemoryManager::Instance()->BeginEdit();
        MeasureStaff* cell = nullptr;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* first : Children<MeasureMeasureStaffRel>(measure))
                    if (!cell) cell = first;
        ASSERT_NE(cell, nullptr);
        ellipse = new Cerchio(100, -3000, 700, -1000);
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, ellipse);
        MemoryManager::Instance()->EndEdit();
    }
    // Marked once for all three commands below; each later one finds the ellipse only if the one
    // before kept the area.
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdLineTypeFirst + 1)); // dashed
    EXPECT_EQ(ellipse->GetLineType(), GraphicObj::kDashed);
    WRegion* marked = view->GetPort()->GetSelection();
    ASSERT_NE(marked, nullptr) << "the marked area is kept";
    EXPECT_FALSE(view->GetPort()->EmptyRegion(marked));
    ASSERT_TRUE(RunCommand(kCmdLineThicknessFirst + 2)); // 100
    EXPECT_EQ(ellipse->GetThickness(), 100);
    // The thickness command must leave the line type set by the command before it alone.
    EXPECT_EQ(ellipse->GetLineType(), GraphicObj::kDashed);
    EXPECT_NE(view->GetPort()->GetSelection(), nullptr);
    ASSERT_TRUE(RunCommand(kCmdSpecialLineFirst + 2));
    EXPECT_NE(view->GetPort()->GetSelection(), nullptr);
}

// A free line moves with the arrow only while the handles of the lines are
// shown; otherwise a press on it is a press on empty paper, and the line stays.
TEST_F(GraphicObjectCommandsTest, TheArrowDragsAFreeLineOnlyWhileTheLineHandlesAreShown) {
    Linea* line = nullptr;
    {
        BorrowedDeviceContext bracket(*view);
        MemoryManager::Instance()->BeginEdit();
        MeasureStaff* cell = nullptr;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* first : Children<MeasureMeasureStaffRel>(measure))
                    if (!cell) cell = first;
        ASSERT_NE(cell, nullptr);
        // A level line, with both ends at v -3000, so a vertical drag shows plainly in the v of
        // its start.
        line = new Linea(100, -3000, 700, -3000, nullptr, 0);
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, line);
        MemoryManager::Instance()->EndEdit();
        view->Redraw();
    }
    const Point start = line->GetStart();
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    // Looks for a pixel where the hit test answers the line and no handle lies on top. A press
    // there takes hold of the line's body, so the test does not pass by dragging a handle.
    auto linePixel = [&] {
        BorrowedDeviceContext bracket(*view);
        return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            return view->GetSheet()->HitTestHandle(h, v) == nullptr &&
                   view->GetSheet()->HitTest(h, v, nullptr) == line;
        });
    };
    const QPoint at = linePixel();
    ASSERT_GE(at.x(), 0);
    const std::vector<uint8_t> before = SavedBytes();
    SendPress(view->viewport(), QPointF(at));
    // Four moves of 10 pixels each take the pointer 40 pixels down, and the release comes at that
    // last place. The moves carry the left button as held, the release carries none.
    for (int i = 1; i <= 4; ++i)
        SendMouse(view->viewport(), QEvent::MouseMove, QPointF(at + QPoint(0, 10 * i)), Qt::LeftButton);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at + QPoint(0, 40)), Qt::NoButton);
    EXPECT_EQ(line->GetStart().v, start.v) << "moved with its handles hidden";
    // Equal bytes rule out any other change to the score, not just a shift of the start point.
    EXPECT_TRUE(SavedBytes() == before);

    ASSERT_TRUE(RunCommand(kCmdHandlesLines));
    ASSERT_TRUE(ControlPointFlags::IsShown(HandleKind::Lines));
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    // Searched again rather than reusing the first pixel, because the handles now shown may cover
    // it.
    const QPoint again = linePixel();
    ASSERT_GE(again.x(), 0);
    EXPECT_TRUE(DragBy(view->viewport(), again, QPoint(0, 40), "the line"));
    // Down on the screen is a larger v on the page, so a drag of 40 pixels downwards must raise
    // it.
    EXPECT_GT(line->GetStart().v, start.v) << "stayed with its handles shown";
    ASSERT_TRUE(view->CanUndo());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(line->GetStart().v, start.v);
}

// A click of the rectangle or ellipse tool without moving makes nothing and
// leaves the last edit to Undo: the shape pulled out before it is taken back.
TEST_F(GraphicObjectCommandsTest, AClickOfTheShapeToolsWithoutMovingKeepsTheLastEditUndoable) {
    System* system = Children<PageSystemRel>(view->GetPage()).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    Staff* staff = Children<MeasureMeasureStaffRel>(measure).Next()->GetStaff();
    // A page point on the first staff at a fraction of the first measure's width.
    auto onStaff = [&](int32_t percent, int32_t lines) {
        return PixelAt(Point{view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                                 measure->GetWidth() * percent / 100,
                             system->GetTop() + staff->GetTop() + lines * staff->GetLineSpace()});
    };
    // Each round ends with the Undo of its own shape, so the ellipse starts from the same score as
    // the rectangle.
    for (int tool : {kCmdGraphicsRectangle, kCmdGraphicsEllipse}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(RunCommand(tool));
        const std::vector<uint8_t> before = SavedBytes();
        // The pull covers 40 percent of the measure's width and three line spaces, far enough to
        // count as a drag and not as a click.
        EXPECT_TRUE(DragBy(view->viewport(), onStaff(30, 0), onStaff(70, 3) - onStaff(30, 0), "the paper"));
        const std::vector<uint8_t> pulled = SavedBytes();
        ASSERT_FALSE(pulled == before) << "the band made a shape";

        // The same tool is still chosen, and the click falls inside the band just pulled.
        PressAndRelease(view->viewport(), onStaff(50, 1));
        EXPECT_EQ(DragSession::Active(), nullptr);
        EXPECT_TRUE(SavedBytes() == pulled) << "the click made nothing";
        ASSERT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        // One Undo has to reach the bytes from before the pull. Had the click left a step of its
        // own, even an empty one, that Undo would be spent on it and the shape would remain.
        EXPECT_TRUE(SavedBytes() == before) << "Undo takes the pulled shape back";
    }
}

// With the group handles shown, the group that Redo makes again and the group
// that Undo of an ungrouping gives back each show their handle, as the group
// that the command made does.
TEST_F(GraphicObjectCommandsTest, AGroupGivenBackByUndoOrRedoShowsItsHandle) {
    {
        BorrowedDeviceContext bracket(*view);
        MemoryManager::Instance()->BeginEdit();
        MeasureStaff* cell = nullptr;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* first : Children<MeasureMeasureStaffRel>(measure))
                    if (!cell) cell = first;
        ASSERT_NE(cell, nullptr);
        // Two rectangles of equal height side by side, from 100 to 700 and from 900 to 1500, are
        // the members of the group to be made.
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, new QuadratoObj(100, -3000, 700, -1000, 0));
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, new QuadratoObj(900, -3000, 1500, -1000, 0));
        MemoryManager::Instance()->EndEdit();
    }
    // Switched on before grouping, so that every later step has to keep the handles in line with
    // the groups by itself.
    ASSERT_TRUE(RunCommand(kCmdHandlesGroups));
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdGroupGraphics));
    // The size is checked first, since two empty lists would also compare equal in the next check.
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(GroupsWithHandles(), Groups()) << "grouped";
    const std::vector<uint8_t> grouped = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(Groups().empty());
    // A handle left over here would point to a group that Undo has taken off the page.
    EXPECT_TRUE(GroupsWithHandles().empty()) << "undone";
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(GroupsWithHandles(), Groups()) << "redone";

    // Marked afresh, so that ungrouping does not depend on what area Undo and Redo leave marked.
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdUngroupGraphics));
    EXPECT_TRUE(Groups().empty());
    EXPECT_TRUE(GroupsWithHandles().empty()) << "ungrouped";
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == grouped);
    ASSERT_EQ(Groups().size(), 1u);
    // Both lists are read again after the Undo; no pointer to the earlier group is kept, as the
    // one given back need not be the same object.
    EXPECT_EQ(GroupsWithHandles(), Groups()) << "ungrouping undone";
}

// Needs no shell: the functions turn a command id into a value without a view or a score.
TEST(GraphicObjectCommandValues, ThePopupItemsApplyTheirValues) {
    EXPECT_EQ(GraphicObjectCommands::SpecialKindOf(kCmdSpecialLineFirst), 0);
    EXPECT_EQ(GraphicObjectCommands::SpecialKindOf(33309), 10);
    // The kinds do not follow the order of the ids: 33309 gives 10 and the next id, 33310, gives
    // 9. The kind can therefore not be had by subtracting the first id.
    EXPECT_EQ(GraphicObjectCommands::SpecialKindOf(33310), 9);
    EXPECT_EQ(GraphicObjectCommands::SpecialKindOf(kCmdSpecialLineLast), 13);
    EXPECT_EQ(GraphicObjectCommands::ThicknessOf(kCmdLineThicknessFirst + 1), 50);
    EXPECT_EQ(GraphicObjectCommands::ThicknessOf(kCmdLineThicknessLast), 150);
    // The second item of the line type popup gives 2, the value that the dashed type test reaches
    // through the running command.
    EXPECT_EQ(GraphicObjectCommands::LineTypeOf(kCmdLineTypeFirst + 1), 2);
}

} // namespace

namespace {

// The line tool takes its points on the page: an end clicked in the margin
// the view shows around the page makes no line, and the start waits for an
// end clicked on the page.
TEST_F(GraphicObjectCommandsTest, TheLineToolTakesNoEndClickedOffThePage) {
    // The smaller zoom leaves room beside the page in the viewport. Pending events are handled
    // before any pixel is worked out, so that the positions fit the new zoom.
    ASSERT_TRUE(RunCommand(kCmdZoom50));
    QCoreApplication::processEvents();
    ASSERT_TRUE(RunCommand(kCmdGraphicsLine));
    ASSERT_EQ(GetPaletteToolKind(), kToolGraphics);
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    ASSERT_NE(system, nullptr);
    Staff* staff = SystemStaffIterator(system).Next();
    ASSERT_NE(staff, nullptr);
    const int32_t staffMiddle = system->GetTop() + (staff->GetTop() + staff->GetBottom()) / 2;
    // Start and valid end lie at one third and two thirds of the system's width, both at the
    // middle height of the first staff, so they are well inside the page.
    const QPoint start = PageToDevice(view, page->GetLeftMargin() + system->GetWidth() / 3, staffMiddle);
    const QPoint onPage = PageToDevice(view, page->GetLeftMargin() + system->GetWidth() * 2 / 3, staffMiddle);
    const QPoint corner = PageToDevice(view, Document::_pageWidth, Document::_pageHeight);
    // Halfway between the right edge of the page and that of the viewport: with the edges at 600
    // and 1000 this is 800. If the page filled the view, the result would not lie right of its
    // corner and the next check would stop the test.
    const QPoint offPage((corner.x() + view->viewport()->width()) / 2, start.y());
    ASSERT_GT(offPage.x(), corner.x()) << "the view shows no margin right of the page";
    ASSERT_TRUE(view->viewport()->rect().contains(offPage));
    const std::vector<uint8_t> before = SavedBytes();
    PressAndRelease(view->viewport(), QPointF(start));
    PressAndRelease(view->viewport(), QPointF(offPage));
    QCoreApplication::processEvents();
    EXPECT_TRUE(SavedBytes() == before) << "a line ended off the page";
    EXPECT_TRUE(OnPage<Linea>().empty());
    // A single further click. If the start had been dropped, this click would merely set a new one
    // and no line would appear, so finding exactly one line proves that the start was kept.
    PressAndRelease(view->viewport(), QPointF(onPage));
    QCoreApplication::processEvents();
    EXPECT_EQ(OnPage<Linea>().size(), 1u) << "the start no longer waits for an end on the page";
}

} // namespace
