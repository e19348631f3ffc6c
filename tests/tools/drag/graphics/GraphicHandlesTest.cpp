// The handles of graphic objects: built once per object on the page, a
// rectangle reshaped and moved by its handles with Undo and Redo, a line's
// end moved by its handle and the whole line by its stroke, a group moved by
// its handle with every member, and the group commands and line attributes.
#include "tools/drag/graphics/GraphicHandles.h"
#include "GraphicWindow.h"
#include "display/WindowSheet.h"
#include "edit/delete/EditClear.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/graphics/GraphicCommands.h"
#include "tools/drag/graphics/LineaCP.h"
#include "tools/drag/graphics/QuadratoCP.h"
#include "tools/drag/graphics/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws lines, rectangles and ellipses with the tools, shows their handles and works on them by
// dragging, grouping, changing attributes and deleting. The checks compare two views of one
// object: its stored points, turned into page positions by PageOf, and the centres of the handles
// now shown. Handles must be shown before they can be selected or dragged, and the tests look them
// up again after a change instead of keeping pointers to them. Model objects, by contrast, are
// kept by pointer across Undo, which has to bring back the same ones.
class GraphicHandlesTest : public GraphicWindowTest {
protected:
    // Pulls tool 2 from a point of the first measure by dx and dy. It returns the last rectangle
    // listed there, which suits tests that draw a single one.
    QuadratoObj* MakeRectangle(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        Pull(2, AtMeasurePoint(0, 0, 0, x, y), dx, dy);
        return On<QuadratoObj>(0, 0).back();
    }
    // Returns the last line in the cell's list. Tests with two lines draw the second further
    // right, at 600 after 100.
    Linea* MakeLine(Point a, Point b) {
        Tool(1, a);
        Tool(1, b);
        return On<Linea>(0, 0).back();
    }
    // The page position of a stored point of the object.
    Point PageOf(GraphicObj* object, Point stored) {
        // PositionOf includes the origin of the place, so the origin is subtracted to get a page
        // position comparable with PageCentre. Distances between objects in different measures are
        // compared in this form.
        StaffSymbolPlace place(window->GetPort(), object);
        const Point c = GraphicObj::PositionOf(place, stored);
        return Point{c.h - place.originH, c.v - place.originV};
    }
    // A line and a rectangle in a group that, with a second line, forms the outer group.
    struct Nest {
        Linea* inner;
        QuadratoObj* rect;
        Linea* outer;
        CompositeObj* nested;
        CompositeObj* top;
    };
    // Builds top { nested { inner, rect }, outer }, five graphic objects in one cell. The grouping
    // is a single step of its own, so an Undo after a later action leaves the nesting standing.
    Nest MakeNest() {
        Nest n{};
        n.inner = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 400, 2000));
        n.rect = MakeRectangle(500, 1000, 400, 300);
        n.outer = MakeLine(AtMeasurePoint(0, 0, 0, 600, 0), AtMeasurePoint(0, 0, 0, 900, 2000));
        InStep([&] {
            MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(n.inner);
            n.nested = new CompositeObj();
            // The nested group is filled and placed in the cell before it becomes a member of the
            // outer one.
            n.nested->AddMember(n.inner);
            n.nested->AddMember(n.rect);
            MeasureStaffMeasStaffSymRel::InsertOrdered(cell, n.nested);
            n.top = new CompositeObj();
            n.top->AddMember(n.nested);
            n.top->AddMember(n.outer);
            MeasureStaffMeasStaffSymRel::InsertOrdered(cell, n.top);
        });
        return n;
    }
    // Returns null if no handle of the group is shown, so callers assert the result before using
    // it.
    CompositeObjCP* HandleOf(CompositeObj* group) {
        for (CompositeObjCP* handle : Shown<CompositeObjCP>())
            if (handle->GetObject() == group) return handle;
        return nullptr;
    }
    // Checks each axis by itself, with the limit included; a limit of 0 demands equal points.
    static void ExpectNear(Point a, Point b, int32_t by) {
        EXPECT_LE(std::abs(a.h - b.h), by) << a.h << " " << b.h;
        EXPECT_LE(std::abs(a.v - b.v), by) << a.v << " " << b.v;
    }
};

TEST_F(GraphicHandlesTest, EachKindGetsItsHandlesOnceAtItsPoints) {
    Linea* line = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 800, 2000));
    QuadratoObj* rect = MakeRectangle(200, 1000, 600, 400);
    ShowControlPoints(HandleKind::Lines, window.get(), Page0());
    // The repeated call must add nothing: the count of line handles below stays at 2.
    ShowControlPoints(HandleKind::Lines, window.get(), Page0());
    ShowControlPoints(HandleKind::Rectangles, window.get(), Page0());
    const std::vector<LineaCP*> ends = Shown<LineaCP>();
    ASSERT_EQ(ends.size(), 2u);
    // The handle with flag 1 stands at the start of the line, the one with flag 0 at its end.
    EXPECT_EQ(ends[0]->GetFlag(), 1);
    EXPECT_EQ(ends[1]->GetFlag(), 0);
    ExpectNear(PageCentre(ends[0]), PageOf(line, line->GetStart()), 0);
    ExpectNear(PageCentre(ends[1]), PageOf(line, line->GetEnd()), 0);
    const std::vector<QuadratoCP*> corners = Shown<QuadratoCP>();
    // A rectangle has one handle per corner point and a third at its centre.
    ASSERT_EQ(corners.size(), 3u);
    const Point p1 = PageOf(rect, rect->GetCorner1()), p2 = PageOf(rect, rect->GetCorner2());
    // The centre is half the width, cut to a whole number, added to the first corner: from 201 to
    // 800 it is 599 / 2 = 299, plus 201, so 500. The tolerance is 0, so the handle has to round to
    // the same point.
    ExpectNear(PageCentre(corners[2]), Point{(p2.h - p1.h) / 2 + p1.h, (p2.v - p1.v) / 2 + p1.v}, 0);
    // Hiding one kind must leave the handles of the other kinds on the page.
    HideControlPoints(HandleKind::Lines, window.get());
    EXPECT_TRUE(Shown<LineaCP>().empty());
    EXPECT_EQ(Shown<QuadratoCP>().size(), 3u);
}

TEST_F(GraphicHandlesTest, ARectangleIsReshapedAndMovedByItsHandlesWithUndoAndRedo) {
    QuadratoObj* rect = MakeRectangle(200, 1000, 600, 400);
    const Point c1 = rect->GetCorner1(), c2 = rect->GetCorner2();
    ShowControlPoints(HandleKind::Rectangles, window.get(), Page0());
    DragHandle(Shown<QuadratoCP>().at(1), 300, 200); // the second corner
    // Dragging one corner must leave the opposite one exactly where it was.
    EXPECT_EQ(rect->GetCorner1(), c1);
    EXPECT_GT(rect->GetCorner2().h, c2.h);
    EXPECT_GT(rect->GetCorner2().v, c2.v);
    // Kept for two later uses: the value Redo must restore, and the starting corner of the centre
    // drag.
    const Point reshaped = rect->GetCorner2();
    // Every handle stands on its point again, the centre one included.
    std::vector<QuadratoCP*> handles = Shown<QuadratoCP>();
    ASSERT_EQ(handles.size(), 3u);
    ExpectNear(PageCentre(handles[1]), PageOf(rect, rect->GetCorner2()), 0);

    window->Undo();
    EXPECT_EQ(rect->GetCorner2(), c2);
    // Undo can replace the handles, so the old pointers are dropped and the list is read afresh.
    handles = Shown<QuadratoCP>();
    ASSERT_EQ(handles.size(), 3u);
    ExpectNear(PageCentre(handles[1]), PageOf(rect, c2), 0);
    window->Redo();
    EXPECT_EQ(rect->GetCorner2(), reshaped);

    // The centre handle moves both corners by the same stored amounts.
    DragHandle(Shown<QuadratoCP>().at(2), -100, 150);
    // The corners start from different states: the first is still at c1, while the second was left
    // at the reshaped place by Redo.
    const Point moved1 = rect->GetCorner1(), moved2 = rect->GetCorner2();
    EXPECT_EQ(moved1.h - c1.h, moved2.h - reshaped.h);
    EXPECT_EQ(moved1.v - c1.v, moved2.v - reshaped.v);
    // Without this check a drag that moved nothing would pass, as both differences would be 0.
    EXPECT_NE(moved1, c1);
}

TEST_F(GraphicHandlesTest, ALineEndFollowsItsHandleAndTheWholeLineItsStroke) {
    Linea* line = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 900, 3000));
    const Point start = line->GetStart(), end = line->GetEnd();
    ShowControlPoints(HandleKind::Lines, window.get(), Page0());
    // A purely vertical drag, so the horizontal part of the end must stay exactly equal while the
    // vertical part grows.
    DragHandle(Shown<LineaCP>().at(1), 0, 200); // the second point
    EXPECT_EQ(line->GetStart(), start);
    EXPECT_EQ(line->GetEnd().h, end.h);
    EXPECT_GT(line->GetEnd().v, end.v);

    // The grab point lies on the stroke, away from the end handles; a horizontal value of 0 is
    // treated as no point found.
    const Point grab = MiddleOf(line);
    ASSERT_NE(grab.h, 0);
    // The coordinate names the document and the page and leaves the system null.
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    // The drag has to start before an active session can be used, hence the assertion.
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, line, grab.h, grab.v));
    DragSession::Active()->PointerMoved(grab.h + 300, grab.v);
    DragSession::Release();
    // The end handle's drag left the start alone, so the value saved before it is still the right
    // base here.
    EXPECT_GT(line->GetStart().h, start.h);
    EXPECT_EQ(line->GetStart().v, start.v);
    // Its handles came along.
    ExpectNear(PageCentre(Shown<LineaCP>().at(0)), PageOf(line, line->GetStart()), 0);
}

TEST_F(GraphicHandlesTest, AGroupMovesEveryMemberByTheSamePageDistanceAndUngroupsWithoutItsHandle) {
    Linea* line = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 400, 2000));
    QuadratoObj* rect = MakeRectangle(500, 1000, 400, 300);
    // The second index of AtMeasurePoint is the measure, so the group will span two measures.
    Pull(3, AtMeasurePoint(0, 1, 0, 200, 0), 300, 300); // an ellipse in the second measure
    Cerchio* ellipse = On<Cerchio>(1, 0).back();
    // Rectangle handles are not shown, so the loop below cannot select the rectangle and it stays
    // out of the group.
    ShowControlPoints(HandleKind::Lines, window.get(), Page0());
    ShowControlPoints(HandleKind::Ellipses, window.get(), Page0());
    for (GraphicCP* handle : Shown<GraphicCP>())
        handle->SetSelected(true, window.get());
    InStep([&] { GraphicCommands::GroupSelection(window.get()); });
    ASSERT_NE(line->GetGroup(), nullptr);
    EXPECT_EQ(ellipse->GetGroup(), line->GetGroup());
    EXPECT_EQ(rect->GetGroup(), nullptr);
    CompositeObj* group = line->GetGroup();

    // Page positions are taken, because the stored units of two measures cannot be compared
    // directly.
    const Point lineBefore = PageOf(line, line->GetStart()),
                ellipseBefore = PageOf(ellipse, ellipse->GetCorner1());
    HideControlPoints(HandleKind::Lines, window.get());
    HideControlPoints(HandleKind::Ellipses, window.get());
    // The line and ellipse handles are hidden first, so the drag works through the group's handle
    // without theirs.
    ShowControlPoints(HandleKind::Groups, window.get(), Page0());
    ASSERT_EQ(Shown<CompositeObjCP>().size(), 1u);
    DragHandle(Shown<CompositeObjCP>().front(), 400, -200);
    const Point lineAfter = PageOf(line, line->GetStart()),
                ellipseAfter = PageOf(ellipse, ellipse->GetCorner1());
    // The same page distance, within the rounding of each measure's stored units.
    ExpectNear(Point{lineAfter.h - lineBefore.h, lineAfter.v - lineBefore.v}, Point{400, -200}, 15);
    // With a limit of 15, a horizontal move from 385 to 415 passes for the 400 dragged, and a
    // vertical one from -215 to -185 for the -200.
    ExpectNear(Point{ellipseAfter.h - ellipseBefore.h, ellipseAfter.v - ellipseBefore.v}, Point{400, -200},
               15);

    Shown<CompositeObjCP>().front()->SetSelected(true, window.get());
    InStep([&] { GraphicCommands::UngroupSelection(window.get()); });
    EXPECT_EQ(line->GetGroup(), nullptr);
    EXPECT_EQ(ellipse->GetGroup(), nullptr);
    EXPECT_TRUE(Shown<CompositeObjCP>().empty());
    // Takes back the ungrouping but not the move or the grouping before it, and the line belongs
    // to the same group object again.
    window->Undo();
    EXPECT_EQ(line->GetGroup(), group);
}

TEST_F(GraphicHandlesTest, AttributesReachLinesInNestedGroupsAndDeletingAGroupTakesEveryLevel) {
    // The outer line belongs to the top group alone, while the inner line and the rectangle sit
    // one level deeper; the attributes have to reach both levels.
    Linea* inner = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 400, 2000));
    QuadratoObj* rect = MakeRectangle(500, 1000, 400, 300);
    Linea* outer = MakeLine(AtMeasurePoint(0, 0, 0, 600, 0), AtMeasurePoint(0, 0, 0, 900, 2000));
    InStep([&] {
        auto* nested = new CompositeObj();
        nested->AddMember(inner);
        nested->AddMember(rect);
        MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(inner),
                                                   nested);
        auto* top = new CompositeObj();
        top->AddMember(nested);
        top->AddMember(outer);
        MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(inner), top);
    });
    ShowControlPoints(HandleKind::Groups, window.get(), Page0());
    ASSERT_EQ(Shown<CompositeObjCP>().size(), 2u); // the nested group has its own handle
    // The first handle has to be the top group's: the outer line is not in the nested group, so
    // selecting that one's handle would leave the line unchanged and fail below.
    Shown<CompositeObjCP>().front()->SetSelected(true, window.get());
    InStep([&] {
        GraphicCommands::ApplySpecialLineToSelection(window.get(), 10);
        GraphicCommands::ApplyLineTypeToSelection(window.get(), GraphicObj::kDashed);
        GraphicCommands::ApplyLineThicknessToSelection(window.get(), 50);
    });
    for (Linea* line : {inner, outer}) {
        EXPECT_EQ(line->GetSpecialKind(), 10);
        EXPECT_EQ(line->GetLineType(), GraphicObj::kDashed);
        EXPECT_EQ(line->GetThickness(), 50);
    }
    // The line type also reaches the rectangle; its thickness is not checked.
    EXPECT_EQ(rect->GetLineType(), GraphicObj::kDashed);

    // The library keeps copies, newest first, that later changes do not reach.
    SymbolLibrary::Instance().Clear();
    EXPECT_TRUE(SymbolLibrary::Instance().Add(inner, "flèche"));
    EXPECT_TRUE(SymbolLibrary::Instance().Add(rect, "cadre"));
    // A group is refused: Add returns false and the count stays at 2.
    EXPECT_FALSE(SymbolLibrary::Instance().Add(inner->GetGroup(), "groupe"));
    ASSERT_EQ(SymbolLibrary::Instance().Count(), 2);
    EXPECT_EQ(SymbolLibrary::Instance().Entries()[0].name, "cadre");
    // The line was added first, so it stands second, and its entry carries the special kind 10
    // applied above.
    EXPECT_EQ(SymbolLibrary::Instance().Entries()[1].special, 10);
    SymbolLibrary::Instance().Clear();

    InStep([&] {
        // Just the group without an enclosing group is deleted directly; the nested one goes with
        // it as a member.
        for (CompositeObj* group : On<CompositeObj>(0, 0))
            if (!group->GetGroup()) DeleteGraphicObject(window->GetSheet(), score->GetDocument(), group);
    });
    EXPECT_TRUE(On<GraphicObj>(0, 0).empty());
    // Both lines must have released their glyph, the one in the nested group included.
    EXPECT_EQ(Holders(Linea::kGlyphName), 0);
    EXPECT_TRUE(Shown<CompositeObjCP>().empty());
}

TEST_F(GraphicHandlesTest, TheDeleteKeyTakesTheObjectsOfSelectedHandles) {
    MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 400, 2000));
    QuadratoObj* rect = MakeRectangle(500, 1000, 400, 300);
    ShowControlPoints(HandleKind::Rectangles, window.get(), Page0());
    // One selected handle out of three is enough to delete the whole rectangle, and its other two
    // handles must vanish too.
    Shown<QuadratoCP>().front()->SetSelected(true, window.get());
    InStep([&] { EditClear(window.get(), 1); });
    EXPECT_TRUE(On<QuadratoObj>(0, 0).empty());
    // The line has no handle shown or selected, so the key leaves it alone.
    EXPECT_EQ(On<Linea>(0, 0).size(), 1u);
    EXPECT_TRUE(Shown<QuadratoCP>().empty());
    window->Undo();
    ASSERT_EQ(On<QuadratoObj>(0, 0).size(), 1u);
    EXPECT_EQ(On<QuadratoObj>(0, 0).front(), rect);
}

// The Delete key takes what the selected handle stands for: a nested group's
// handle its members only, a grouped line's or rectangle's handle that object
// only; the enclosing groups keep their other members.
TEST_F(GraphicHandlesTest, TheDeleteKeyTakesOnlyWhatTheSelectedHandleOfANestedObjectStandsFor) {
    const Nest n = MakeNest();
    // Each case names the handle kind to show, the object to select and the objects that must
    // survive. Deleting the nested group removes it with the inner line and the rectangle, so 5 -
    // 3 = 2 remain; deleting the outer group leaves none; deleting a single member leaves 4.
    const struct {
        const char* name;
        HandleKind kind;
        GraphicObj* selected;
        std::vector<GraphicObj*> kept;
    } cases[] = {
        {"the nested group", HandleKind::Groups, n.nested, {n.outer, n.top}},
        {"the outer group", HandleKind::Groups, n.top, {}},
        {"a grouped line", HandleKind::Lines, n.inner, {n.rect, n.outer, n.nested, n.top}},
        {"a grouped rectangle", HandleKind::Rectangles, n.rect, {n.inner, n.outer, n.nested, n.top}},
    };
    const std::vector<GraphicObj*> all = {n.inner, n.rect, n.outer, n.nested, n.top};
    // The cases share one nest, so each depends on the Undo of the one before to restore all five
    // objects under the same pointers.
    for (const auto& c : cases) {
        ShowControlPoints(c.kind, window.get(), Page0());
        bool found = false;
        for (GraphicCP* handle : Shown<GraphicCP>())
            if (handle->GetObject() == c.selected) {
                // Selects every handle of the object: both ends of a line, all three of a
                // rectangle, the single one of a group.
                handle->SetSelected(true, window.get());
                found = true;
            }
        // Without a selected handle the key press would test nothing, so a missing one stops the
        // test.
        ASSERT_TRUE(found) << c.name;
        InStep([&] { EditClear(window.get(), 1); });
        const std::vector<GraphicObj*> left = On<GraphicObj>(0, 0);
        for (GraphicObj* object : all) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), object) != c.kept.end();
            // Compares in both directions: a kept object must be present and a deleted one absent.
            EXPECT_EQ(std::find(left.begin(), left.end(), object) != left.end(), kept) << c.name;
        }
        EXPECT_EQ(left.size(), c.kept.size()) << c.name;
        // Hides this kind before the next case, so a selected handle is not carried over into it.
        HideControlPoints(c.kind, window.get());
        window->Undo();
        // An incomplete restore stops the test, because the next case would start from a damaged
        // nest.
        ASSERT_EQ(On<GraphicObj>(0, 0).size(), all.size()) << c.name;
        EXPECT_EQ(n.nested->GetGroup(), n.top) << c.name;
    }
}

// With the handles of an outer group and of a group nested in it both
// selected, a drag moves every member once, by the drag's distance.
TEST_F(GraphicHandlesTest, DraggingTheHandlesOfAGroupAndOfItsNestedGroupMovesEachMemberOnce) {
    const Nest n = MakeNest();
    ShowControlPoints(HandleKind::Groups, window.get(), Page0());
    ASSERT_NE(HandleOf(n.nested), nullptr);
    ASSERT_NE(HandleOf(n.top), nullptr);
    // Selected ahead of the drag, so that the nested group takes part beside the outer one.
    HandleOf(n.nested)->SetSelected(true, window.get());
    const Point inner = PageOf(n.inner, n.inner->GetStart()), rect = PageOf(n.rect, n.rect->GetCorner1()),
                outer = PageOf(n.outer, n.outer->GetStart());
    // If each selected group moved its members by itself, the inner line and the rectangle would
    // travel twice, by (600, 400), and the outer line once, by (300, 200).
    DragHandle(HandleOf(n.top), 300, 200);
    const Point innerAfter = PageOf(n.inner, n.inner->GetStart()),
                rectAfter = PageOf(n.rect, n.rect->GetCorner1()),
                outerAfter = PageOf(n.outer, n.outer->GetStart());
    for (const auto& [before, after] :
         {std::pair{inner, innerAfter}, std::pair{rect, rectAfter}, std::pair{outer, outerAfter}})
        ExpectNear(Point{after.h - before.h, after.v - before.v}, Point{300, 200}, 15);
}

} // namespace

namespace {

// A group moved by its handle takes the shown handles of its members with it,
// a nested group's handle included: each stands where a rebuild of the
// handles puts it, and Undo puts them all back.
TEST_F(GraphicHandlesTest, TheMembersHandlesFollowAGroupMovedByItsHandle) {
    // Builds an outer group of a line, an ellipse in the second measure and a nested group that
    // holds the rectangle, so the drag crosses both a measure border and a nesting level.
    Linea* line = MakeLine(AtMeasurePoint(0, 0, 0, 100, 0), AtMeasurePoint(0, 0, 0, 400, 2000));
    Pull(3, AtMeasurePoint(0, 1, 0, 200, 0), 300, 300);
    Cerchio* ellipse = On<Cerchio>(1, 0).back();
    QuadratoObj* rect = MakeRectangle(500, 1000, 400, 300);
    InStep([&] {
        auto* nested = new CompositeObj();
        nested->AddMember(rect);
        MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(rect),
                                                   nested);
        auto* top = new CompositeObj();
        top->AddMember(line);
        top->AddMember(ellipse);
        top->AddMember(nested);
        MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(line), top);
    });
    // Shown in the order of a rebuild, which the Undo below runs.
    for (HandleKind kind :
         {HandleKind::Lines, HandleKind::Groups, HandleKind::Rectangles, HandleKind::Ellipses})
        ShowControlPoints(kind, window.get(), Page0());
    // Every handle's centre, in ring order.
    auto centres = [this] {
        // Stores the object and the centre by value, so a list taken earlier can still be compared
        // after its handles are gone.
        std::vector<std::pair<GraphicObj*, Point>> found;
        for (GraphicCP* handle : Shown<GraphicCP>())
            found.emplace_back(handle->GetObject(), PageCentre(handle));
        return found;
    };
    // The handles as a rebuild from the model places them, in the same order.
    auto rebuilt = [&] {
        for (HandleKind kind :
             {HandleKind::Lines, HandleKind::Groups, HandleKind::Rectangles, HandleKind::Ellipses})
            HideControlPoints(kind, window.get());
        // The kinds are shown in the same order as at the start, because the lists are later
        // compared index by index.
        for (HandleKind kind :
             {HandleKind::Lines, HandleKind::Groups, HandleKind::Rectangles, HandleKind::Ellipses})
            ShowControlPoints(kind, window.get(), Page0());
        return centres();
    };
    const auto before = centres();
    // Two line ends, three handles each for the rectangle and the ellipse, and one for each of the
    // two groups: ten in all.
    ASSERT_EQ(before.size(), 2u + 3u + 3u + 2u);
    CompositeObjCP* outer = nullptr;
    // The outer group is the one that has no group of its own.
    for (CompositeObjCP* handle : Shown<CompositeObjCP>())
        if (!handle->GetObject()->GetGroup()) outer = handle;
    ASSERT_NE(outer, nullptr);
    DragHandle(outer, 400, -200);
    const auto moved = centres();
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_FALSE(moved[i].second == before[i].second) << "handle " << i << " stayed at its old place";
    // The dragged positions are already saved in moved, so the handles can be hidden and built
    // again to give the reference.
    const auto expected = rebuilt();
    ASSERT_EQ(expected.size(), moved.size());
    // Each handle stands on its object's points again; a group's handle at the
    // centre of its members' bounds, within the rounding of their stored units.
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i].first, expected[i].first) << i;
        // The cast picks the limit: 15 for a group's handle, exact equality for handles on an
        // object's own points.
        ExpectNear(moved[i].second, expected[i].second, dynamic_cast<CompositeObj*>(moved[i].first) ? 15 : 0);
    }

    window->Undo();
    const auto undone = centres();
    ASSERT_EQ(undone.size(), before.size());
    // A difference of up to 2 on each axis is accepted between the restored handles and their
    // first positions.
    for (size_t i = 0; i < undone.size(); ++i)
        ExpectNear(undone[i].second, before[i].second, 2);
}

} // namespace
