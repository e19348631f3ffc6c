// A slur's end handle dragged past the first or last measure of its staff,
// as the user drags it on the view: the point stays on the bar line and
// still follows the vertical move, in one step that Undo takes back.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "edit/ArrowSelection.h"
#include "model/marks/Slur.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SlurHandleEdgeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("slurs.zun");
        // One system of two measures: a slur in each, the first near the
        // staff's start, the second near its end.
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.Pages({1}).AllPreferences(port).PianoStaves(port).Measures(2);
            const std::vector<Measure*> m = score.MeasuresOf(0);
            score.Clef(port, m[0], 0, ClafKinds::kTreble);
            score.SlurIn(m[0], 0, {{100, -500}, {300, -1500}, {600, -1500}, {800, -500}}, 10);
            score.SlurIn(m[1], 0, {{200, -500}, {400, -1500}, {700, -1500}, {900, -500}}, 10);
        }));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        ASSERT_TRUE(RunCommand(kCmdHandlesSlurs));
        view->ClearUndo();
    }
    void TearDown() override {
        ClearShownHandleKinds();
        ShellFixture::TearDown();
    }

    // The shown handle of point k of the slur whose point k stands at x.
    SlurCP* Handle(int k, int32_t x) {
        SlurCP* found = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            if (auto* set = dynamic_cast<SlurAllCP*>(handle))
                for (SlurCP* point : set->Points())
                    if (point->GetIndex() == k && point->GetSlur()->GetOffset(k).h == x) found = point;
        });
        return found;
    }
    QPoint Pixel(ControlPoint* handle) {
        const Rect square = handle->DrawnSquare(view->GetPort());
        return PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                            handle->OriginY() + (square.top + square.bottom) / 2);
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(SlurHandleEdgeTest, AnEndDraggedPastTheStaffsEdgeStaysOnItsBarLineAndFollowsTheVerticalMove) {
    const struct {
        const char* name;
        int point;
        int32_t x;    // where the point stands
        QPoint by;    // the drag, in pixels
        int32_t edge; // where it stays
    } cases[] = {
        {"last point right and down past the last measure", 3, 900, QPoint(40, 40), 1000},
        {"first point left and down past the first measure", 0, 100, QPoint(-40, 40), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlurCP* handle = Handle(c.point, c.x);
        ASSERT_NE(handle, nullptr);
        Slur* slur = handle->GetSlur();
        const int32_t y = slur->GetOffset(c.point).v;
        const int32_t space = slur->GetAnchor(c.point)->GetStaff()->GetLineSpace();
        const QPoint at = Pixel(handle);
        const int32_t down = view->PagePointOf(at + c.by).v - view->PagePointOf(at).v;
        MeasureStaff* anchor = slur->GetAnchor(c.point);
        const std::vector<uint8_t> before = SavedBytes();

        constexpr int kSteps = 8;
        ASSERT_TRUE(DragBy(view->viewport(), at, c.by, "the slur's end", kSteps));

        EXPECT_EQ(slur->GetOffset(c.point).h, c.edge);
        EXPECT_EQ(slur->GetAnchor(c.point), anchor);
        // Each step's vertical move in whole thousandths of the line space.
        EXPECT_NEAR(slur->GetOffset(c.point).v, y + down * 1000 / space, kSteps * 10);
        {
            BorrowedDeviceContext borrowed(*view);
            ArrowSelection::DeselectAllHandles(view, view->GetPort());
        }
        EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "slur-end-at-the-edge"));
        EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(after) == after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
    }
}

} // namespace
