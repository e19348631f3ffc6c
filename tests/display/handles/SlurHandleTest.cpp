#include "HandleWindow.h"
#include "display/handles/SlurAllCP.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "store/DebugMemory.h"

#include <vector>

namespace {

struct SlurPoint {
    int measure; // 0 and 1 in the system of page 1, 2 and 3 in that of page 2
    int32_t x, y;
};

class SlurHandleTest : public HandleWindow {
protected:
    MeasureStaff* Cell(int m) const { return score->MeasureStaffAt(measure(m / 2, m % 2), 0); }
    // A slur on the violin with an anchor in every measure it covers, as the slur tool makes it.
    Slur* MakeSlur(std::vector<SlurPoint> p) {
        auto* slur =
            new Slur(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Cell(p[0].measure),
                     Cell(p[1].measure), Cell(p[2].measure), Cell(p[3].measure), 10);
        for (int m = p[0].measure; m <= p[3].measure; ++m) {
            auto* mark = new MarkSlur();
            MeasureStaffMeasStaffSymRel::Link(Cell(m), mark);
            SlurMarkSlurRel::Link(slur, mark);
        }
        return slur;
    }
    // Deletes the slur as deletion does: its anchors first.
    static void Delete(Slur* slur) {
        std::vector<MarkSlur*> marks;
        for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
            marks.push_back(mark);
        for (MarkSlur* mark : marks) {
            SlurMarkSlurRel::Unlink(mark);
            MeasureStaffMeasStaffSymRel::Unlink(mark);
            delete mark;
        }
        delete slur;
    }
    SlurAllCP* Show(Slur* slur) {
        SlurAllCP* set = SlurAllCP::Make(port(), slur, SystemAt(0));
        if (set) window->AddControlPoint(set);
        return set;
    }
};

TEST_F(SlurHandleTest, FourHandlesStandCentredOnTheSlursPoints) {
    const std::vector<SlurPoint> points = {{0, 200, -500}, {0, 500, -1500}, {1, 300, -1500}, {1, 800, -500}};
    Slur* slur = MakeSlur(points);
    SlurAllCP* set = Show(slur);
    ASSERT_NE(set, nullptr);
    const std::vector<SlurCP*> handles = set->Points();
    ASSERT_EQ(handles.size(), 4u);
    const int32_t half = ScoreBuilder::kLineSpace / 2;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Measure* m = measure(0, points[k].measure);
        const Point at = Spanner::SystemPoint(port(), m, score->StaffAt(0, 0), points[k].x, points[k].y);
        EXPECT_EQ(handles[k]->GetX(), at.h - half);
        EXPECT_EQ(handles[k]->GetY(), at.v - half);
        EXPECT_EQ(handles[k]->GetIndex(), k);
        EXPECT_EQ(handles[k]->GetSlur(), slur);
        EXPECT_EQ(handles[k]->GetStaff(), score->StaffAt(0, 0));
        EXPECT_EQ(SlurCP::GetSet(handles[k]), set);
        EXPECT_TRUE(sheet()->Contains(handles[k]));
    }
    EXPECT_EQ(set->GetSlur(), slur);
    EXPECT_EQ(SlurAllCP::FindIn(window.get(), slur), set);
    EXPECT_EQ(set->GetSystemCrd()->GetSystem(), system(0));
    EXPECT_FALSE(sheet()->Contains(set));
    window->Update();
    EXPECT_TRUE(Ink(Corner(handles[1])));
}

TEST_F(SlurHandleTest, OnlyThePointsOfTheShownPageAreFiled) {
    SlurAllCP* set = Show(MakeSlur({{1, 200, -500}, {1, 800, -1500}, {2, 200, -1500}, {2, 600, -500}}));
    ASSERT_NE(set, nullptr);
    const std::vector<SlurCP*> handles = set->Points();
    ASSERT_EQ(handles.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(handles[k]->GetPage(), k < 2 ? pageOf(0) : pageOf(1));
        EXPECT_EQ(sheet()->Contains(handles[k]), k < 2);
    }
}

TEST_F(SlurHandleTest, DestroyingASlurRemovesItsShownSetAndFreesItsCoordinate) {
    Slur* slur = MakeSlur({{0, 200, -500}, {0, 500, -1500}, {1, 300, -1500}, {1, 800, -500}});
    SlurAllCP* set = Show(slur);
    const std::vector<SlurCP*> handles = set->Points();
    SystemCrd* owned = set->GetSystemCrd();
    EXPECT_TRUE(DebugMemory::Global()->Contains(owned));
    Delete(slur);
    EXPECT_TRUE(window->GetControlPoints()->IsEmpty());
    EXPECT_FALSE(DebugMemory::Global()->Contains(owned));
    for (SlurCP* handle : handles) {
        EXPECT_FALSE(sheet()->Contains(handle));
        EXPECT_FALSE(DebugMemory::Global()->Contains(handle));
    }
}

TEST_F(SlurHandleTest, ASlurThatCannotBePlacedGetsNoHandles) {
    Slur* slur = MakeSlur({{0, 200, -500}, {0, 500, -1500}, {1, 300, -1500}, {1, 800, -500}});
    slur->SetAnchor2(nullptr);
    EXPECT_EQ(SlurAllCP::Make(port(), slur, SystemAt(0)), nullptr);
    slur->SetAnchor2(Cell(1));
}

} // namespace
