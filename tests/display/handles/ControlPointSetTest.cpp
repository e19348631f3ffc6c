/*
 * Checks that a set of control points is one object to the window while its points are filed,
 * drawn and hit one by one. SetUp joins four points in a set and hands it to the window, which
 * keeps the set in its list and has the points of the shown page in its sheet. Selection passes
 * both ways between points and set, and removing the set frees its points too. Creation through
 * TrackedCreate lets a test ask DebugMemory whether the objects are gone.
 */
#include "display/handles/ControlPointSet.h"
#include "HandleWindow.h"
#include "store/DebugMemory.h"

#include <optional>
#include <vector>

namespace {

// A point of a test set: placed in the system it is given.
class TestPoint : public ControlPoint, public Bot2T<TestPoint, 250, 1> {
public:
    TestPoint(int32_t x, int32_t y, SystemCrd* coordinate) : ControlPoint(x, y) { SetSystemCrd(coordinate); }
    ~TestPoint() override { ++destroyed; }
    void SetSelected(bool flag, WindowZuna* window) override { SelectAndRedraw(flag, window); }
    // Static, so it keeps its value from test to test; SetUp sets it to 0 before points are made.
    static inline int destroyed = 0;
};

class TestSet : public ControlPointSet<TestSet, TestPoint, 250> {};

// A set of four points: three in the system of page 1, the last in the
// system of page 2 (a symbol running onto the next page).
class ControlPointSetTest : public HandleWindow {
protected:
    void SetUp() override {
        HandleWindow::SetUp();
        TestPoint::destroyed = 0;
        first.emplace(SystemAt(0));
        second.emplace(SystemAt(1));
        set = TrackedCreate<TestSet>("ControlPointSetTest", __LINE__);
        set->SetSystemCrd(&*first);
        for (int i = 0; i < 3; ++i)
            points.push_back(
                TrackedCreate<TestPoint>("ControlPointSetTest", __LINE__, 2000 + 600 * i, 300, &*first));
        // Has the same offsets as point 0 but another system, so the two squares coincide when
        // only offsets are compared.
        points.push_back(TrackedCreate<TestPoint>("ControlPointSetTest", __LINE__, 2000, 300, &*second));
        for (TestPoint* point : points)
            set->AddPoint(point);
        window->AddControlPoint(set);
    }

    // Optional because the systems exist only after the base SetUp has run. The set and the points
    // are given the addresses of these coordinates.
    std::optional<SystemCrd> first, second;
    // A plain pointer, like those in points: removing the set from the window frees the set and
    // its points.
    TestSet* set = nullptr;
    std::vector<TestPoint*> points;
};

TEST_F(ControlPointSetTest, PointsOfTheShownPageAreFiledOneByOneAndTheSetNever) {
    EXPECT_EQ(set->Points(), points);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TestSet::SetOf(points[i]), set);
        // Points 0 to 2 lie on page 1 and are in the sheet; point 3 lies on page 2, which is not
        // shown, yet it belongs to the set.
        EXPECT_EQ(sheet()->Contains(points[i]), i < 3);
    }
    EXPECT_FALSE(sheet()->Contains(set));
    EXPECT_EQ(window->GetControlPoints()->FirstObject(), set);
    window->Update();
    EXPECT_TRUE(Ink(Corner(points[0])));
}

// Ink in the middle of a square tells the states apart: a selected handle is filled, an unselected
// one only outlined.
TEST_F(ControlPointSetTest, TheSetIsSelectedWhenOnePointIsAndSelectsThemAll) {
    EXPECT_FALSE(set->IsSelected());
    points[1]->SetSelected(true, window.get());
    EXPECT_TRUE(set->IsSelected());
    set->SetSelected(true, window.get());
    for (TestPoint* point : points)
        EXPECT_TRUE(point->IsSelected());
    EXPECT_TRUE(Ink(Middle(points[2])));
    window->DeselectAllControlPoints();
    EXPECT_FALSE(set->IsSelected());
    EXPECT_FALSE(Ink(Middle(points[2])));
}

TEST_F(ControlPointSetTest, APointInTwoSquaresPicksTheLaterInRingOrder) {
    const Point onBoth{2000 + 50, 300 + 50}; // the squares of points 0 and 3 (another system, same offsets)
    EXPECT_EQ(set->HitTestPoint(port(), onBoth), points[3]);
    // Point 1 starts at x 2600, so 2650 lies in its square alone.
    EXPECT_EQ(set->HitTestPoint(port(), Point{2600 + 50, 350}), points[1]);
    EXPECT_EQ(set->HitTestPoint(port(), Point{0, 0}), nullptr);
}

TEST_F(ControlPointSetTest, ASetFiledInTheSheetLeavesItWithItsPointsAndFreesThem) {
    // As deselecting all control points used to file a selected set itself.
    sheet()->Insert(score->PageAt(0), set, false);
    // Stops the test if the set was not filed, since its absence after the removal would then
    // prove nothing.
    ASSERT_TRUE(sheet()->Contains(set));
    window->RemoveControlPoint(set);
    EXPECT_FALSE(sheet()->Contains(set));
    EXPECT_TRUE(window->GetControlPoints()->IsEmpty());
    EXPECT_EQ(TestPoint::destroyed, 4);
    // These pointers are dangling by now and serve only as keys to look up; nothing may be read
    // through them.
    for (TestPoint* point : points) {
        EXPECT_FALSE(sheet()->Contains(point));
        EXPECT_FALSE(DebugMemory::Global()->Contains(point));
    }
    EXPECT_FALSE(DebugMemory::Global()->Contains(set));
}

// Only point 3 was given a coordinate in the second system. The search still answers with the
// whole set, and the count is 1 for the set although four points are destroyed.
TEST_F(ControlPointSetTest, ASetGoesWithAnObjectThatOneOfItsPointsReads) {
    EXPECT_EQ(window->FindControlPointBoundTo(system(1)), set);
    EXPECT_EQ(window->RemoveControlPointsBoundTo(system(1)), 1);
    EXPECT_EQ(TestPoint::destroyed, 4);
    EXPECT_TRUE(window->GetControlPoints()->IsEmpty());
}

} // namespace
