// The arrow keys on the staff, bar-line and slur handles of a piano score of
// two systems, in the running program.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/handles/ControlPoint.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/StaffCP.h"
#include "model/marks/Slur.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

class StaffHandleKeysTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("staves.zun");
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.Pages({2}).AllPreferences(port).PianoStaves(port).Measures(2);
            std::vector<Measure*> m = score.MeasuresOf(0);
            for (Measure* measure : score.MeasuresOf(1))
                m.push_back(measure);
            score.Clef(port, m[0], 0, ClafKinds::kTreble);
            score.Clef(port, m[0], 1, ClafKinds::kTreble);
            score.Clef(port, m[2], 0, ClafKinds::kTreble);
            score.Clef(port, m[2], 1, ClafKinds::kTreble);
            score.SlurIn(m[1], 0, {{100, -500}, {300, -1500}, {700, -1500}, {900, -500}}, 10);
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }
    void TearDown() override {
        ClearShownHandleKinds();
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    System* SystemAt(int index) {
        int i = 0;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            if (i++ == index) return system;
        return nullptr;
    }
    QPoint HandlePixel(ControlPoint* handle) {
        BorrowedDeviceContext borrowed(*view);
        const Rect square = handle->DrawnSquare(view->GetPort());
        return PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                            handle->OriginY() + (square.top + square.bottom) / 2);
    }
    // The n-th handle of the kind in the window's ring; null when fewer are shown.
    template <class Handle> Handle* ShownHandle(size_t n) {
        std::vector<Handle*> found;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* own = dynamic_cast<Handle*>(handle)) found.push_back(own);
        });
        return n < found.size() ? found[n] : nullptr;
    }
    // The point k of the shown slur handle set; null when none is shown.
    SlurCP* SlurPoint(size_t k) {
        SlurCP* point = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&point, k](ControlPoint* handle) {
            if (auto* set = dynamic_cast<SlurAllCP*>(handle); set && k < set->Points().size())
                point = set->Points()[k];
        });
        return point;
    }
    // The height of the slur's point k below its staff's top line, in page units.
    int32_t SlurPointDepth(size_t k) {
        SlurCP* point = SlurPoint(k);
        Slur* slur = point ? point->GetSlur() : nullptr;
        return slur ? slur->GetOffset(int(k)).v * ScoreBuilder::kLineSpace / 1000 : 0;
    }
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

// The arrow keys move a selected staff, bar-line or slur handle one page unit
// for each press: the redraw after each step builds the handles anew, and the
// pressed one is still selected for the next press. Each press is an
// undoable step.
TEST_F(StaffHandleKeysTest, EachPressOfAnArrowKeyMovesTheSelectedHandleOnce) {
    const struct {
        const char* name;
        int kindCommand;
        std::function<ControlPoint*()> handle;
        int key;
        std::function<int32_t()> place; // what the key moves, in page units
    } cases[] = {
        {"first-staff-down", kCmdHandlesStaves, [this] { return ShownHandle<StaffCP>(0); }, kCmdHandleDown,
         [this] { return SystemAt(0)->GetTop(); }},
        {"last-staff-down", kCmdHandlesStaves, [this] { return ShownHandle<StaffCP>(1); }, kCmdHandleDown,
         [this] { return SystemAt(0)->GetHeight(); }},
        // The system's last measure comes first in the ring, its end handle second.
        {"middle-bar-line-right", kCmdHandlesBarLine, [this] { return ShownHandle<MeasureCP>(0); },
         kCmdHandleRight,
         [this] { return ShownHandle<MeasureCP>(0)->GetMeasureStaffCrd()->GetMeasure()->GetLeft(); }},
        {"slur-point-down", kCmdHandlesSlurs, [this] { return SlurPoint(1); }, kCmdHandleDown,
         [this] { return SlurPointDepth(1); }},
    };
    constexpr int kPresses = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunCommand(c.kindCommand));
        const int32_t start = c.place();
        const QPoint at = HandlePixel(c.handle());
        SendPress(view->viewport(), at);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        ASSERT_TRUE(c.handle()->IsSelected());
        std::vector<uint8_t> before;
        for (int i = 0; i < kPresses; ++i) {
            before = SavedBytes();
            ASSERT_TRUE(RunCommand(c.key));
        }
        EXPECT_EQ(c.place(), start + kPresses);
        EXPECT_TRUE(c.handle()->IsSelected());
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(after) == after) << "reopened";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "undo of the last press";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << "redo";
        ASSERT_TRUE(RunCommand(kCmdHideHandles));
    }
}

// Handles are shown or not for the whole program: a tool chosen in another
// window takes the staff handles off every window. Before, only the current
// window's went, and the first window went on showing squares at its staves'
// ends that no redraw of its own drew, until a full redraw took them away.
TEST_F(StaffHandleKeysTest, AToolChosenInAnotherWindowTakesTheHandlesOffEveryWindow) {
    ASSERT_TRUE(RunCommand(kCmdHandlesStaves));
    ASSERT_NE(view->GetControlPoints()->FirstObject(), nullptr);
    const QString otherPath = folder.filePath("other.zun");
    ASSERT_TRUE(QFile::copy(folder.filePath("staves.zun"), otherPath));
    CZunaWinView* other = OpenShownScore(otherPath, QSize(1000, 900));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(RunCommand(kCmdCursorInsert));
    frame->ActivateChild(view->Frame());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetControlPoints()->FirstObject(), nullptr);
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "handles-after-a-tool-elsewhere"));
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
}
