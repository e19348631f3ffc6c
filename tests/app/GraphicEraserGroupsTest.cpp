// The eraser in the running shell on lines that stand in a group: each click
// takes the line under it, and the group goes with its last member instead
// of staying in the score empty, unseen and out of reach.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws, groups and erases lines in the first cell of the minuet through the commands and mouse
// clicks a user would give, then judges the result by counting symbols in that cell and comparing
// saved bytes. SetUp fills the pointers that the helpers read, so it has to succeed before they
// are called. Positions are worked out in page units and become viewport pixels at the moment of
// the click. The order of the clicks matters, because the bytes saved between two erasures are
// what Undo is measured against.
class GraphicEraserGroupsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        system = Children<PageSystemRel>(view->GetPage()).Next();
        measure = Children<SystemMeasureRel>(system).Next();
        cell = Children<MeasureMeasureStaffRel>(measure).Next();
    }
    // The page point at the thousandths of the first measure's width, that
    // many steps above the bottom line of its first staff.
    Point StaffPoint(int32_t thousandths, int step) const {
        const Staff* staff = cell->GetStaff();
        // Multiplying before dividing keeps the integer results fine: 150 thousandths of a width
        // of 2000 give 300, and step 12 with a line space of 200 lies 1100 above the bottom line.
        // Higher steps give a smaller v, since v grows down the page.
        return Point{view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                         measure->GetWidth() * thousandths / 1000,
                     system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2};
    }
    void Click(Point at) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
        // Idle work is run by hand, so that it is done before the test looks at the score.
        app->OnIdle(0);
    }
    void DrawLine(int step) {
        ASSERT_TRUE(RunCommand(kCmdGraphicsLine));
        Click(StaffPoint(150, step));
        Click(StaffPoint(650, step));
    }
    // The area between two page points marked, as the arrow's band leaves it.
    void MarkBand(Point from, Point to) { MarkPageBand(*view, from, to); }
    template <class T> size_t CountInCell() const {
        size_t count = 0;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (dynamic_cast<T*>(symbol)) ++count;
        return count;
    }
    static std::string Fault() {
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        // A null answer stands for no fault, and a std::string must not be built from a null
        // pointer.
        return fault ? fault : "";
    }

    CZunaWinView* view = nullptr;
    System* system = nullptr;
    Measure* measure = nullptr;
    MeasureStaff* cell = nullptr;
};

TEST_F(GraphicEraserGroupsTest, ErasingTheLastLineOfAGroupTakesTheGroupAsOneStep) {
    DrawLine(12);
    DrawLine(14);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    // The band reaches from 100 to 900 thousandths and from step 16 down to step 10, so it
    // encloses both lines, which run from 150 to 650 at steps 12 and 14.
    MarkBand(StaffPoint(100, 16), StaffPoint(900, 10));
    ASSERT_TRUE(RunCommand(kCmdGroupGraphics));
    view->GetPort()->DeleteSelection();
    ASSERT_EQ(CountInCell<CompositeObj>(), 1u);
    // Grouped lines stay among the cell's own symbols beside their group, which is why they can
    // still be counted here.
    ASSERT_EQ(CountInCell<Linea>(), 2u);

    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    Click(StaffPoint(400, 12));
    EXPECT_EQ(CountInCell<Linea>(), 1u);
    EXPECT_EQ(CountInCell<CompositeObj>(), 1u) << "the group keeps its other line";
    // Saved between the two erasures: the group with one line left is the state that a single Undo
    // has to restore.
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    Click(StaffPoint(400, 14));
    EXPECT_EQ(CountInCell<Linea>(), 0u);
    EXPECT_EQ(CountInCell<CompositeObj>(), 0u) << "an emptied group goes with its last line";
    EXPECT_EQ(Fault(), "");
    const std::vector<uint8_t> erased = ScoreFixture::SaveBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before) << "one Undo gives the line and its group back";
    EXPECT_EQ(CountInCell<CompositeObj>(), 1u);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == erased);
    EXPECT_EQ(Fault(), "");
}

} // namespace
