// Shift held on the first click the program receives: the rectangle and
// ellipse tools take a Shift-click as the first corner of a shape made by
// two clicks, however early in the session it comes. The suite runs in a
// program of its own, so its first case gets the program's first input, as
// a user's first clicks after start-up.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "model/graphics/BoxGraphicObj.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/QuadratoObj.h"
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
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "tools/drag/DragSession.h"
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FirstShiftClickTest : public ShellFixture {
protected:
    void TearDown() override {
        DragSession::Cancel(false);
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The page point at the fraction of the second measure's width of the
    // first system, `lines` line spaces below its first staff's top line.
    Point InSecondMeasure(double fraction, int32_t lines) const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        std::vector<Measure*> measures;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        Measure* measure = measures.at(1);
        Staff* staff = Children<MeasureMeasureStaffRel>(measure).Next()->GetStaff();
        return Point{view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                         static_cast<int32_t>(measure->GetWidth() * fraction),
                     system->GetTop() + staff->GetTop() + lines * staff->GetLineSpace()};
    }
    QPoint Pixel(Point page) const { return PageToDevice(view, page.h, page.v); }

    template <class Box> std::vector<Box*> BoxesOnPage() const {
        std::vector<Box*> found;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (auto* box = dynamic_cast<Box*>(symbol)) found.push_back(box);
        return found;
    }

    // A Shift-click at the first point, then a plain click at the second
    // (above and left of the first), with the tool of the command.
    template <class Box> void ShiftClickThenClick(int toolCommand) {
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        view->ClearUndo();
        ASSERT_TRUE(RunCommand(toolCommand));
        const std::vector<uint8_t> before = SavedBytes();
        const QPoint first = Pixel(InSecondMeasure(0.8, 3)), second = Pixel(InSecondMeasure(0.2, 0));

        SendPress(view->viewport(), first, Qt::ShiftModifier);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, first, Qt::NoButton, Qt::ShiftModifier);
        EXPECT_EQ(DragSession::Active(), nullptr) << "a Shift-click pulls no band";
        EXPECT_TRUE(BoxesOnPage<Box>().empty()) << "the first click makes nothing yet";
        PressAndRelease(view->viewport(), second);

        const std::vector<Box*> boxes = BoxesOnPage<Box>();
        ASSERT_EQ(boxes.size(), 1u) << "the second click makes the shape";
        EXPECT_LT(boxes[0]->GetCorner1().h, boxes[0]->GetCorner2().h);
        EXPECT_LT(boxes[0]->GetCorner1().v, boxes[0]->GetCorner2().v);
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(after) == after) << "reopened";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "undo";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << "redo";
    }

    CZunaWinView* view = nullptr;
};

TEST_F(FirstShiftClickTest, TheFirstClickOfTheSessionWithShiftStartsARectangle) {
    ShiftClickThenClick<QuadratoObj>(kCmdGraphicsRectangle);
}

TEST_F(FirstShiftClickTest, TheFirstClickOfTheSessionWithShiftStartsAnEllipse) {
    ShiftClickThenClick<Cerchio>(kCmdGraphicsEllipse);
}

} // namespace
