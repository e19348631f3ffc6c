// The handles of stems, bar lines and staves: shown, hidden, rebuilt by every
// full redraw and after Undo, and dragged (stems and bar lines) with the mouse
// and the arrow keys, as one undo step that a cancel puts back.
#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "edit/ArrowSelection.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/Dragger.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the handles through the same calls the program uses and judges the outcome by the model's
// lengths and widths and by whole-document snapshots from SaveBytes. A handle pointer is good only
// until the next full redraw, Undo or cancel, since each of these builds the handles again; the
// tests therefore find a handle by its stem or measure after such a step instead of keeping the
// pointer.
class HandleDragTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        InstallControlPointTasks();
        // Which kinds are shown is kept outside the window, so a kind left on by an earlier test
        // would add handles to the first redraw here and spoil the counts.
        ClearShownHandleKinds();
    }
    void TearDown() override {
        // A failed assertion can leave a drag running. It is ended before the base class takes
        // down the window and score that the drag works on.
        DragSession::Cancel(false);
        ClearShownHandleKinds();
        // The hook is static and would outlive this test's window, so it is taken out here.
        WindowZuna::SetHandleRebuildHook(nullptr);
        ClickWindowTest::TearDown();
    }
    PageCrd Page0() const { return PageCrd(score->GetDocument(), window->GetPage()); }
    // Walks the window's ring of handles and keeps those whose dynamic type matches. The vector is
    // a copy of the pointers in ring order and owns nothing, so callers may select or drag a
    // handle while looping over it.
    template <class Handle> std::vector<Handle*> Shown() const {
        std::vector<Handle*> found;
        WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* typed = dynamic_cast<Handle*>(handle)) found.push_back(typed);
        });
        return found;
    }
    // Returns from the first pass of the loop, so a chord with several stems yields its first one
    // and a chord without stems yields null.
    static Stem* StemOf(ChordSymbol* chordSymbol) {
        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
            return stem;
        return nullptr;
    }
    // Matches by the stem in the model and not by handle identity, which is why it still works
    // after the handles were rebuilt. Null means that no handle is shown for the stem.
    StemCP* HandleOf(Stem* stem) const {
        for (StemCP* handle : Shown<StemCP>())
            if (handle->GetStemCrd()->GetStem() == stem) return handle;
        return nullptr;
    }
    // A mouse drag of the handle by (dx, dy), from wherever the drag starts.
    void DragHandle(ControlPoint* handle, int32_t dx, int32_t dy, bool release = true) {
        // Selecting adds to the selection and leaves other selected handles as they are, so a test
        // that selected a second handle beforehand drags both.
        handle->SetSelected(true, window.get());
        StartSymbolDrag(window->GetPort(), window.get(), handle, GraphicPort::kNoArrow, false);
        // A failing ASSERT leaves only this helper. The calling test runs on and reports its own
        // failures as well.
        ASSERT_NE(DragSession::Active(), nullptr);
        Dragger* dragger = DragSession::Active()->GetDragger();
        // The target is counted from the dragger's last position, so dx and dy are the exact way
        // moved whatever point the drag took as its start.
        DragSession::Active()->PointerMoved(dragger->LastX() + dx, dragger->LastY() + dy);
        // With release false the session stays open, which lets the caller look at the
        // half-finished drag and then cancel it.
        if (release) DragSession::Release();
    }
};

TEST_F(HandleDragTest, EachKindIsShownOnceAndHidden) {
    // Two systems of two measures and three staves on the page; three chords
    // with a stem each on it.
    struct Case {
        HandleKind kind;
        size_t count;
    };
    // Each system shows a bar line handle at the left of both measures and one at its right end,
    // so two systems give 2 * 3 = 6. Three staves on two systems give 6 as well.
    const Case cases[] = {{HandleKind::Stems, 3}, {HandleKind::BarLines, 6}, {HandleKind::Staves, 6}};
    for (const Case& c : cases) {
        ShowControlPoints(c.kind, window.get(), Page0());
        ShowControlPoints(c.kind, window.get(), Page0()); // nothing twice
        EXPECT_TRUE(ControlPointFlags::IsShown(c.kind));
        EXPECT_EQ(ControlPointWindow(), window.get());
    }
    EXPECT_EQ(Shown<StemCP>().size(), 3u);
    EXPECT_EQ(Shown<MeasureCP>().size(), 6u);
    EXPECT_EQ(Shown<StaffCP>().size(), 6u);
    // A handle lives in two places, the window's ring and the sheet. The counts above cover the
    // ring, this loop the sheet.
    for (StemCP* handle : Shown<StemCP>())
        EXPECT_TRUE(window->GetSheet()->Contains(handle));
    HideControlPoints(HandleKind::Stems, window.get());
    EXPECT_TRUE(Shown<StemCP>().empty());
    EXPECT_FALSE(ControlPointFlags::IsShown(HandleKind::Stems));
    EXPECT_EQ(Shown<MeasureCP>().size(), 6u) << "other kinds stay";
    RemoveAllControlPoints(window.get());
    EXPECT_EQ(window->GetControlPoints()->FirstObject(), nullptr);
}

TEST_F(HandleDragTest, AFullRedrawBuildsTheShownKindsAgain) {
    ShowStemControlPoints(window.get(), Page0());
    window->Redraw();
    EXPECT_EQ(Shown<StemCP>().size(), 3u);
    for (StemCP* handle : Shown<StemCP>())
        EXPECT_TRUE(window->GetSheet()->Contains(handle)) << "filed in the new sheet";
    // Clearing the kinds leaves the handles on the window for now; they go with the next redraw,
    // which builds only the kinds still marked as shown.
    ClearShownHandleKinds();
    window->Redraw();
    EXPECT_EQ(window->GetControlPoints()->FirstObject(), nullptr);
}

TEST_F(HandleDragTest, AStemHandleLengthensItsStemAsOneUndoStep) {
    ShowStemControlPoints(window.get(), Page0());
    Stem* stem = StemOf(violinChord);
    StemCP* handle = HandleOf(stem);
    ASSERT_NE(handle, nullptr);
    const int32_t length = stem->GetLength();
    const int32_t y = handle->GetY();
    // The snapshot is taken after the handles are shown and before the drag, so equality after
    // Undo proves that the whole document came back and not just the length.
    const std::vector<uint8_t> before = SaveBytes();
    // Away from the heads: longer.
    const int32_t away = stem->IsUp() ? -100 : 100;
    // Page y grows downwards: -100 lifts the end of an upward stem and 100 lowers the end of a
    // downward one, so both signs lengthen.
    DragHandle(handle, 0, away);
    EXPECT_GT(stem->GetLength(), length);
    const std::vector<uint8_t> after = SaveBytes();
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(stem->GetLength(), length);
    // Undo rebuilt the handles from the model: the stem's handle is back at its end.
    ASSERT_NE(HandleOf(stem), nullptr);
    // The lookup is repeated because the pointer taken before the drag belongs to a handle that
    // Undo has replaced.
    EXPECT_EQ(HandleOf(stem)->GetY(), y);
    window->Redo();
    EXPECT_EQ(SaveBytes(), after);
}

TEST_F(HandleDragTest, AStemEndNeverReachesTheHeadsAndSidewaysDoesNothing) {
    ShowStemControlPoints(window.get(), Page0());
    Stem* stem = StemOf(violinChord);
    const std::vector<uint8_t> before = SaveBytes();
    // The handle is looked up for each drag, so the second one does not depend on a pointer from
    // before the first.
    DragHandle(HandleOf(stem), 300, 0);
    EXPECT_EQ(SaveBytes(), before) << "sideways";
    // Toward the heads by far more than the stem's length: refused.
    DragHandle(HandleOf(stem), 0, stem->IsUp() ? 20000 : -20000);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(HandleDragTest, SelectedStemHandlesMoveTogetherAndACancelPutsThemBack) {
    ShowStemControlPoints(window.get(), Page0());
    Stem* violin = StemOf(violinChord);
    Stem* treble = StemOf(trebleChord);
    const int32_t violinLength = violin->GetLength();
    const int32_t trebleLength = treble->GetLength();
    // Only the treble handle is selected here. DragHandle selects the violin's in addition, and
    // the drag then moves both.
    HandleOf(treble)->SetSelected(true, window.get());
    const std::vector<uint8_t> before = SaveBytes();
    DragHandle(HandleOf(violin), 0, -60, false);
    // The test asks for a changed length and not a longer one, since moving up by 60 lengthens an
    // upward stem but shortens a downward one.
    EXPECT_NE(violin->GetLength(), violinLength);
    EXPECT_NE(treble->GetLength(), trebleLength);
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
    // A cancelled drag must vanish altogether: had it been carried out and then undone, a redo
    // step would remain.
    EXPECT_FALSE(window->CanRedo());
    // The cancel drew the page anew with new handles: the treble's is selected again.
    HandleOf(treble)->SetSelected(true, window.get());
    // Released: both commit and the sheet's drag ends once.
    DragHandle(HandleOf(violin), 0, -60);
    EXPECT_NE(violin->GetLength(), violinLength);
    EXPECT_NE(treble->GetLength(), trebleLength);
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
}

TEST_F(HandleDragTest, AnArrowKeyMovesTheSelectedStemHandleOneUnit) {
    ShowStemControlPoints(window.get(), Page0());
    Stem* stem = StemOf(violinChord);
    StemCP* handle = HandleOf(stem);
    handle->SetSelected(true, window.get());
    const int32_t y = handle->GetY();
    // ArrowSelection reaches the handle drag through a static hook, so the test sets it for this
    // one key press and clears it right after, before any check can end the test.
    ArrowSelection::SetHandleDragHook(&StartSymbolDrag);
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowUp);
    ArrowSelection::SetHandleDragHook(nullptr);
    EXPECT_EQ(DragSession::Active(), nullptr) << "one step, committed";
    EXPECT_TRUE(window->CanUndo());
    // The left and right keys do nothing to a stem.
    StartSymbolDrag(window->GetPort(), window.get(), HandleOf(stem), GraphicPort::kArrowLeft, false);
    // One Undo has to bring back the first height. Had the left key made a step of its own, this
    // Undo would take back that step and the stem would still be one unit off.
    window->Undo();
    ASSERT_NE(HandleOf(stem), nullptr);
    EXPECT_EQ(HandleOf(stem)->GetY(), y);
}

TEST_F(HandleDragTest, AnInnerBarLineTradesWidthBetweenItsMeasures) {
    ShowMeasureControlPoints(window.get(), Page0());
    Measure* left = score->MeasuresOf(0).at(0);
    Measure* right = score->MeasuresOf(0).at(1);
    MeasureCP* inner = nullptr;
    // A measure's left bar line is its handle without the right-end mark, so the line between the
    // two measures belongs to the right one.
    for (MeasureCP* handle : Shown<MeasureCP>())
        if (handle->GetMeasureStaffCrd()->GetMeasure() == right && !handle->IsRightEnd()) inner = handle;
    ASSERT_NE(inner, nullptr);
    const int32_t total = left->GetWidth() + right->GetWidth();
    const int32_t leftWidth = left->GetWidth();
    const std::vector<uint8_t> original = SaveBytes();
    DragHandle(inner, 100, 0);
    // The 100 page units go to the left measure and come out of the right one, so the sum stays
    // and the staves keep their length.
    EXPECT_EQ(left->GetWidth(), leftWidth + 100);
    EXPECT_EQ(left->GetWidth() + right->GetWidth(), total);
    EXPECT_EQ(Shown<MeasureCP>().size(), 6u) << "the full redraw built the handles again";
    const std::vector<uint8_t> dragged = SaveBytes();
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(left->GetWidth(), leftWidth);
    EXPECT_EQ(SaveBytes(), original);
    window->Redo();
    EXPECT_EQ(SaveBytes(), dragged);
    // Left by the left measure's whole width: refused.
    for (MeasureCP* handle : Shown<MeasureCP>())
        if (handle->GetMeasureStaffCrd()->GetMeasure() == right && !handle->IsRightEnd()) inner = handle;
    const std::vector<uint8_t> before = SaveBytes();
    // The left measure is 100 wider after the redo, and its present width is read here. The drag
    // would bring it to exactly zero.
    DragHandle(inner, -left->GetWidth(), 0);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(HandleDragTest, ABeamedStemIsLengthenedWithItsBeamDrawnAgain) {
    // Two beamed eighths on the treble staff of the second system.
    Measure* measure = score->MeasuresOf(1).at(0);
    std::vector<BeamSymbol*> stems;
    for (int32_t x : {300, 600}) {
        ChordSpec spec;
        spec.docStaff = 1;
        spec.x = x;
        spec.value = 8;
        // StemOf returns a Stem, stored here as its base class for BeamOver, so the cast back to
        // Stem further down holds.
        stems.push_back(StemOf(score->Chord(window->GetPort(), measure, spec)));
    }
    score->BeamOver(window->GetPort(), stems, BeamSpec{});
    // The chords and the beam were put straight into the model. The redraw lays them out before
    // their stems get handles.
    window->Redraw();
    ShowStemControlPoints(window.get(), Page0());
    auto* stem = static_cast<Stem*>(stems.front());
    const int32_t length = stem->GetLength();
    // Taken with the beam in place, so the Undo at the end has to restore the stem and its beam
    // and not remove them.
    const std::vector<uint8_t> before = SaveBytes();
    DragHandle(HandleOf(stem), 0, stem->IsUp() ? -80 : 80);
    EXPECT_GT(stem->GetLength(), length);
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(HandleDragTest, BarLinesKeepEveryMeasureWiderThanItsHeaderAndMoveTheStavesEnds) {
    ShowMeasureControlPoints(window.get(), Page0());
    System* system = score->SystemAt(0, 0);
    Measure* left = score->MeasuresOf(0).at(0);
    Measure* right = score->MeasuresOf(0).at(1);
    const int32_t header = MeasureHeaderWidth(window->GetPort(), left, score->StaffAt(0, 0)->GetLineSpace());
    enum Which { First, Inner, End };
    struct Case {
        Which which;
        int32_t dx;
        bool accepted;
    };
    // The distances are worked out once from the undragged widths. They stay right for every case
    // because each accepted drag is undone and each refused one changes nothing. The first two pin
    // the limit: a left measure exactly as wide as its header is refused, one unit more is
    // accepted.
    const Case cases[] = {
        {Inner, header - left->GetWidth(), false}, // the left measure down to its header
        {Inner, header + 1 - left->GetWidth(), true},
        {First, 100, true}, // the staves start later and end where they did
        {End, -100, true},  // the staves end earlier
        {End, -right->GetWidth(), false},
    };
    const std::vector<uint8_t> original = SaveBytes();
    for (const Case& c : cases) {
        MeasureCP* handle = nullptr;
        // The handles are searched for in every case, since the drag and the Undo of the case
        // before have replaced them.
        for (MeasureCP* shown : Shown<MeasureCP>()) {
            Measure* measure = shown->GetMeasureStaffCrd()->GetMeasure();
            if ((c.which == First && measure == left) ||
                (c.which == Inner && measure == right && !shown->IsRightEnd()) ||
                (c.which == End && shown->IsRightEnd() && measure == right))
                handle = shown;
        }
        ASSERT_NE(handle, nullptr);
        // The middle staff gives the reference edges for all staves of the system, so the loop
        // below also proves that the staves still begin and end together.
        const int32_t staffLeft = score->StaffAt(0, 1)->GetLeft();
        const int32_t staffRight = score->StaffAt(0, 1)->GetRight();
        const int32_t systemWidth = left->GetWidth() + right->GetWidth();
        DragHandle(handle, c.dx, 0);
        SCOPED_TRACE(c.dx);
        if (!c.accepted) {
            EXPECT_EQ(SaveBytes(), original);
            // A refused drag has left no step, so there is nothing to undo before the next case.
            continue;
        }
        for (Staff* staff : SystemStaves(system)) {
            EXPECT_EQ(staff->GetLeft(), staffLeft + (c.which == First ? c.dx : 0));
            EXPECT_EQ(staff->GetRight(), staffRight + (c.which == End ? c.dx : 0));
        }
        // Moving the first bar line right by 100 takes 100 from the sum of the widths, moving the
        // end left by 100 does the same, and moving the inner line leaves the sum alone.
        EXPECT_EQ(left->GetWidth() + right->GetWidth(),
                  systemWidth + (c.which == Inner ? 0 : (c.which == First ? -c.dx : c.dx)));
        window->Undo();
        EXPECT_EQ(SaveBytes(), original);
    }
}

} // namespace
