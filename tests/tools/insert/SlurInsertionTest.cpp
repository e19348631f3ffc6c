// Slurs made from four clicks of the slur tool through the dispatcher: the
// points in score order whatever the order of the clicks, anchors in every
// measure crossed on the first click's staff (across a system break too),
// clicks beside the staff ignored, and the pending points dropped by any
// other edit step, by Undo and by a click from another window.
#include "tools/insert/SlurInsertion.h"

#include "edit/MeasureHeaderWidth.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int16_t kSlurItem = 2;

struct Spot {
    int system;
    int measure; // within the system
    int docStaff;
    int32_t x; // thousandths of the usable width
    int32_t y; // thousandths of the line space below the top line
};

class SlurInsertionTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        DropPendingSlurPoints();
    }
    void TearDown() override {
        DropPendingSlurPoints();
        SymbolClickWindowTest::TearDown();
    }

    Measure* MeasureAt(const Spot& s) const { return score->MeasuresOf(s.system).at(s.measure); }
    MeasureStaff* CellAt(const Spot& s) const { return score->MeasureStaffAt(MeasureAt(s), s.docStaff); }
    int32_t Header(Measure* measure) const {
        return MeasureHeaderWidth(window->GetPort(), measure, ScoreBuilder::kLineSpace);
    }
    // The page point of the spot.
    Point At(const Spot& s) const {
        Measure* measure = MeasureAt(s);
        System* sys = score->SystemAt(0, s.system);
        Staff* staff = score->StaffAt(s.system, s.docStaff);
        const int32_t header = Header(measure);
        const int32_t usable = measure->GetWidth() - header;
        const int32_t x = window->GetPage()->GetLeftMargin() + measure->GetLeft() - sys->GetLeft() + header +
                          usable * s.x / 1000;
        const int32_t y = sys->GetTop() + staff->GetTop() + s.y * staff->GetLineSpace() / 1000;
        return Point{x, y};
    }
    void SlurAt(const Spot& s) { Click(kToolSymbols2, kSlurItem, At(s)); }
    // The slurs anchored by marks in the measure staff.
    static std::vector<MarkSlur*> MarksIn(MeasureStaff* cell) {
        std::vector<MarkSlur*> marks;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) marks.push_back(mark);
        return marks;
    }
    static std::vector<MarkSlur*> MarksOf(Slur* slur) {
        std::vector<MarkSlur*> marks;
        for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
            marks.push_back(mark);
        return marks;
    }
};

} // namespace

TEST_F(SlurInsertionTest, FourClicksInOneMeasureMakeASlurInScoreOrderWhateverTheClickOrder) {
    const Spot spots[] = {
        {0, 0, 0, 800, 1500}, {0, 0, 0, 600, -1000}, {0, 0, 0, 300, -1000}, {0, 0, 0, 100, 1500}};
    const std::vector<uint8_t> before = SaveBytes();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PendingSlurPointCount(), i);
        SlurAt(spots[i]);
    }
    EXPECT_EQ(PendingSlurPointCount(), 0);
    MeasureStaff* cell = CellAt(spots[0]);
    const std::vector<MarkSlur*> marks = MarksIn(cell);
    ASSERT_EQ(marks.size(), 1u);
    auto* slur = SlurMarkSlurRel::GetSlur(marks[0]);
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetThickness(), 10);
    for (int k = 0; k < 4; ++k) {
        const Spot& s = spots[3 - k]; // clicked right to left
        SCOPED_TRACE(k);
        EXPECT_EQ(slur->GetAnchor(k), cell);
        EXPECT_LE(std::abs(slur->GetOffset(k).h - s.x), 2);
        EXPECT_LE(std::abs(slur->GetOffset(k).v - s.y), 2);
    }
    EXPECT_TRUE(window->GetSheet()->Contains(marks[0]));

    const std::vector<uint8_t> made = SaveBytes();
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    window->Redo();
    EXPECT_EQ(SaveBytes(), made);
}

// Points on the violin and on the piano's upper staff, over a system break:
// the slur has a mark in every measure from its first point's to its last's,
// on both staves, measure by measure, top down.
TEST_F(SlurInsertionTest, ASlurOverASystemBreakIsAnchoredInEveryMeasureOnEveryStaffItsPointsStandOn) {
    // Measures 1 and 2 in the first system, 3 and 4 in the second; one click on the treble staff.
    const Spot spots[] = {
        {0, 0, 0, 500, -500}, {1, 1, 0, 400, -500}, {0, 1, 1, 200, 1000}, {1, 0, 0, 900, -800}};
    for (const Spot& s : spots)
        SlurAt(s);
    std::vector<MarkSlur*> first = MarksIn(CellAt(spots[0]));
    ASSERT_EQ(first.size(), 1u);
    Slur* slur = SlurMarkSlurRel::GetSlur(first[0]);
    const std::vector<MarkSlur*> marks = MarksOf(slur);
    const Spot cells[] = {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 1, 0, 0},
                          {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}};
    ASSERT_EQ(marks.size(), std::size(cells));
    for (size_t i = 0; i < std::size(cells); ++i)
        EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(marks[i]), CellAt(cells[i])) << i;
    // The points in measure order, each keeping its own measure staff.
    EXPECT_EQ(slur->GetAnchor(0), CellAt(spots[0]));
    EXPECT_EQ(slur->GetAnchor(1), CellAt(spots[2]));
    EXPECT_EQ(slur->GetAnchor(2), CellAt(spots[3]));
    EXPECT_EQ(slur->GetAnchor(3), CellAt(spots[1]));
    EXPECT_EQ(MarksIn(CellAt(spots[2])).size(), 1u);
}

TEST_F(SlurInsertionTest, AClickBesideTheStaffIsNotRecordedAndAnotherToolDoesNotClearThePoints) {
    SlurAt({0, 0, 0, 100, 0});
    SlurAt({0, 0, 0, 300, 0});
    // Left of the staff, in the page's margin.
    Click(kToolSymbols2, kSlurItem, Point{window->GetPage()->GetLeftMargin() - 200, At({0, 0, 0, 0, 0}).v});
    EXPECT_EQ(PendingSlurPointCount(), 2);
    SlurAt({0, 0, 0, 500, 0});
    // Another tool chosen, no click: the fourth slur click completes the slur.
    SetPaletteToolKind(kToolArticulations);
    SlurAt({0, 0, 0, 700, 0});
    EXPECT_EQ(PendingSlurPointCount(), 0);
    EXPECT_EQ(MarksIn(CellAt({0, 0, 0, 0, 0})).size(), 1u);
}

TEST_F(SlurInsertionTest, AClickInTheMeasureHeaderGivesANegativeX) {
    Measure* measure = score->MeasuresOf(0).at(0);
    score->Clef(window->GetPort(), measure, 0, ClafKinds::kTreble);
    window->Redraw();
    const int32_t header = Header(measure);
    ASSERT_GT(header, 0);
    System* sys = score->SystemAt(0, 0);
    const Point inHeader{window->GetPage()->GetLeftMargin() + measure->GetLeft() - sys->GetLeft() +
                             header / 2,
                         At({0, 0, 0, 0, 0}).v};
    Click(kToolSymbols2, kSlurItem, inHeader);
    for (int32_t x : {300, 600, 900})
        SlurAt({0, 0, 0, x, 0});
    Slur* slur = SlurMarkSlurRel::GetSlur(MarksIn(CellAt({0, 0, 0, 0, 0})).at(0));
    EXPECT_LT(slur->GetOffset(0).h, 0);
}

TEST_F(SlurInsertionTest, AnyOtherEditStepUndoOrAnotherWindowDropsThePendingPoints) {
    SlurAt({0, 0, 0, 100, 0});
    SlurAt({0, 0, 0, 300, 0});
    SlurAt({0, 0, 0, 500, 0});
    ASSERT_EQ(PendingSlurPointCount(), 3);
    // A staccato clicked on a note between the slur clicks.
    Click(kToolArticulations, 4, OnNote(violinChord, NotesOf(violinChord).at(0)));
    EXPECT_EQ(PendingSlurPointCount(), 0);

    SlurAt({0, 0, 0, 100, 0});
    SlurAt({0, 0, 0, 300, 0});
    ASSERT_EQ(PendingSlurPointCount(), 2);
    window->Undo();
    EXPECT_EQ(PendingSlurPointCount(), 0);

    SlurAt({0, 0, 0, 100, 0});
    SlurAt({0, 0, 0, 300, 0});
    // The same point from another window's sheet starts a new slur.
    SystemCrd crd(score->GetDocument(), window->GetPage(), score->SystemAt(0, 0));
    const Point at = At({0, 0, 0, 500, 0});
    WindowSheet other(window->GetPort(), 1000, 1000, 1, 1);
    MemoryManager::Instance()->BeginEdit();
    SlurClick(crd, window->GetPort(), at.h - window->GetPage()->GetLeftMargin(),
              at.v - crd.GetSystem()->GetTop(), &other);
    MemoryManager::Instance()->EndEdit();
    EXPECT_EQ(PendingSlurPointCount(), 1);
}

TEST_F(SlurInsertionTest, PendingPointsOnAMeasureStaffThatLeftTheDocumentAreDropped) {
    SlurAt({0, 1, 1, 200, 1000});
    SlurAt({0, 1, 1, 600, 1000});
    ASSERT_EQ(PendingSlurPointCount(), 2);
    // Taken out behind the tool's back, with no step closed.
    DocMeasureStaffRel::UnlinkFromMeasure(CellAt({0, 1, 1, 0, 0}));
    SlurAt({0, 0, 0, 300, 0});
    EXPECT_EQ(PendingSlurPointCount(), 1);
}
