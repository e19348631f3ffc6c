// The handle drags that reshape ties, tuplet brackets and slurs and move
// staves: the table of moves with their limits, the stored results, the
// arrow keys, a cancel by Escape and undo and redo, byte for byte; a slur
// point carried onto the next system and back.
#include "display/WindowSheet.h"
#include "display/handles/IrregCP.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/ArrowSelection.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ClickWindow.h"
#include "support/ScoreFile.h"
#include "support/TieLinks.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/Dragger.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ShapeHandleDragTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        InstallControlPointTasks();
        ClearShownHandleKinds();
        ArrowSelection::SetHandleDragHook(&StartSymbolDrag);
    }
    void TearDown() override {
        DragSession::Cancel(false);
        ArrowSelection::SetHandleDragHook(nullptr);
        ClearShownHandleKinds();
        WindowZuna::SetHandleRebuildHook(nullptr);
        ClickWindowTest::TearDown();
    }
    PageCrd Page0() const { return PageCrd(score->GetDocument(), window->GetPage()); }
    template <class Handle> std::vector<Handle*> Shown() const {
        std::vector<Handle*> found;
        WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* typed = dynamic_cast<Handle*>(handle)) found.push_back(typed);
        });
        return found;
    }
    // The handle of point k of the slur (after every full redraw the handles are new).
    SlurCP* SlurPoint(Slur* slur, int k) const {
        for (SlurAllCP* set : Shown<SlurAllCP>())
            if (set->GetSlur() == slur)
                for (SlurCP* point : set->Points())
                    if (point->GetIndex() == k) return point;
        return nullptr;
    }
    IrregCP* TupletPoint(Irregular* tuplet, int n) const {
        for (IrregularCP* set : Shown<IrregularCP>())
            if (set->GetIrregular() == tuplet)
                for (IrregCP* point : set->Points())
                    if (point->GetIndex() == n) return point;
        return nullptr;
    }
    StaffCP* StaffHandle(Staff* staff) const {
        for (StaffCP* handle : Shown<StaffCP>())
            if (handle->GetStaffCrd()->GetStaff() == staff) return handle;
        return nullptr;
    }
    // A press on the handle, one move by (dx, dy) and, unless kept, the release.
    void DragHandle(ControlPoint* handle, int32_t dx, int32_t dy, bool release = true) {
        ASSERT_NE(handle, nullptr);
        if (!handle->IsSelected()) {
            ArrowSelection::DeselectAllHandles(window.get(), window->GetPort());
            handle->SetSelected(true, window.get());
        }
        StartSymbolDrag(window->GetPort(), window.get(), handle, GraphicPort::kNoArrow, false);
        ASSERT_NE(DragSession::Active(), nullptr);
        Dragger* dragger = DragSession::Active()->GetDragger();
        DragSession::Active()->PointerMoved(dragger->LastX() + dx, dragger->LastY() + dy);
        if (release) DragSession::Release();
    }
    static std::vector<MeasureStaff*> MarkCells(Slur* slur) {
        std::vector<MeasureStaff*> cells;
        for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
            cells.push_back(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark));
        return cells;
    }
    MeasureStaff* Cell(int system, int measure, int docStaff = 0) const {
        return score->MeasureStaffAt(score->MeasuresOf(system).at(measure), docStaff);
    }
    // Page units that move a slur point by `perMille` in the measure staff.
    int32_t UnitsFor(MeasureStaff* cell, int32_t perMille) const {
        Measure* measure = MeasureMeasureStaffRel::GetMeasure(cell);
        const int32_t usable = measure->GetWidth() - MeasureHeaderWidth(window->GetPort(), measure,
                                                                        cell->GetStaff()->GetLineSpace());
        return perMille * usable / 1000 + 1;
    }
    // As the slur tool leaves a slur: its extent stored.
    void StoreExtent(Slur* slur) {
        MemoryManager::Instance()->BeginEdit();
        slur->ComputeVerticalExtent(window->GetPort());
        MemoryManager::Instance()->EndEdit();
        window->ClearUndo();
    }
    // A slur on the violin in the second measure of the first system.
    Slur* AddSlur(std::vector<Point> points = {{100, -500}, {300, -1200}, {700, -1200}, {900, -500}}) {
        Slur* slur = score->SlurIn(score->MeasuresOf(0).at(1), 0, points, 10);
        StoreExtent(slur);
        window->Redraw();
        ShowSlurControlPoints(window.get(), Page0());
        return slur;
    }
};

TEST_F(ShapeHandleDragTest, ASlurEndCrossesOntoTheNextSystemAndBackWithOneMarkPerMeasure) {
    Slur* slur = AddSlur();
    const std::vector<uint8_t> original = SaveBytes();
    MeasureStaff* home = Cell(0, 1);
    MeasureStaff* next = Cell(1, 0);
    // Within the measure: the stored x follows, the anchor stays.
    DragHandle(SlurPoint(slur, 3), UnitsFor(home, 50), 0);
    EXPECT_GT(slur->GetOffset(3).h, 900);
    EXPECT_EQ(slur->GetAnchor(3), home);
    window->Undo();
    EXPECT_EQ(SaveBytes(), original);
    // Past the system's last bar line: the end lies in the next system's first measure.
    DragHandle(SlurPoint(slur, 3), UnitsFor(home, 300), 0, false);
    SlurCP* end = SlurPoint(slur, 3);
    EXPECT_EQ(slur->GetAnchor(3), next);
    EXPECT_EQ(MarkCells(slur), (std::vector<MeasureStaff*>{home, next}));
    EXPECT_EQ(end->GetSystemCrd()->GetSystem(), score->SystemAt(0, 1)) << "the handle moved with it";
    EXPECT_EQ(end->GetX(), SlurCP::PlaceFor(window->GetPort(), slur, 3).h);
    EXPECT_EQ(window->GetSheet()->DraggedObjects() != nullptr, true);
    DragSession::Release();
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
    const std::vector<uint8_t> across = SaveBytes();
    window->Undo();
    EXPECT_EQ(SaveBytes(), original);
    window->Redo();
    EXPECT_EQ(SaveBytes(), across);
    // Back again: the mark of the next system's measure goes.
    DragHandle(SlurPoint(slur, 3), -UnitsFor(next, slur->GetOffset(3).h + 50), 0);
    EXPECT_EQ(slur->GetAnchor(3), home);
    EXPECT_EQ(MarkCells(slur), std::vector<MeasureStaff*>{home});
    window->Undo();
    EXPECT_EQ(SaveBytes(), across);
}

TEST_F(ShapeHandleDragTest, SlurPointLimitsAndOrder) {
    Slur* slur = AddSlur();
    MeasureStaff* home = Cell(0, 1);
    MeasureStaff* first = Cell(0, 0);
    const std::vector<uint8_t> original = SaveBytes();
    // Point 1 carried right of point 2: they swap numbers, the grabbed handle follows its point.
    SlurCP* inner = SlurPoint(slur, 1);
    DragHandle(inner, UnitsFor(home, 500), 0, false);
    EXPECT_EQ(inner->GetIndex(), 2);
    EXPECT_GT(slur->GetOffset(2).h, slur->GetOffset(1).h);
    DragSession::Active()->PointerMoved(DragSession::Active()->GetDragger()->LastX(),
                                        DragSession::Active()->GetDragger()->LastY() + 100);
    EXPECT_EQ(slur->GetOffset(1).v, -1200) << "the other point stays";
    EXPECT_NE(slur->GetOffset(2).v, -1200);
    // Escape: everything back, no undo step.
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), original);
    EXPECT_FALSE(window->CanRedo());
    // More than a whole measure past a bar line in one step: refused.
    DragHandle(SlurPoint(slur, 3), UnitsFor(home, 1200), 0);
    EXPECT_EQ(SaveBytes(), original);
    // The start into the staff's first measure, then past its left edge: it
    // stays on that edge, in the first measure.
    DragHandle(SlurPoint(slur, 0), -UnitsFor(home, 300), 0);
    EXPECT_EQ(slur->GetAnchor(0), first);
    EXPECT_EQ(MarkCells(slur), (std::vector<MeasureStaff*>{first, home}));
    DragHandle(SlurPoint(slur, 0), -UnitsFor(first, slur->GetOffset(0).h + 50), 0);
    EXPECT_EQ(slur->GetOffset(0).h, 0);
    EXPECT_EQ(slur->GetAnchor(0), first);
    EXPECT_EQ(MarkCells(slur), (std::vector<MeasureStaff*>{first, home}));
}

TEST_F(ShapeHandleDragTest, ASlurWhoseInnerPointsLeadKeepsAMarkInEveryMeasureItSpans) {
    // Points 0 and 1 in the first measure, 2 and 3 in the second: marks in both.
    MeasureStaff* first = Cell(0, 0);
    MeasureStaff* second = Cell(0, 1);
    Slur* slur = score->SlurIn(score->MeasuresOf(0).at(0), 0, {{600, -500}, {800, -900}, {0, 0}, {0, 0}}, 10);
    slur->SetAnchor(2, second);
    slur->SetAnchor(3, second);
    slur->SetOffset(2, 200, -900);
    slur->SetOffset(3, 400, -500);
    auto* mark = new MarkSlur();
    MeasureStaffMeasStaffSymRel::Link(second, mark);
    SlurMarkSlurRel::Link(slur, mark);
    StoreExtent(slur);
    window->Redraw();
    ShowSlurControlPoints(window.get(), Page0());
    // Point 0 into the second measure: the old point 1 starts the slur, still in the first.
    DragHandle(SlurPoint(slur, 0), UnitsFor(first, 700), 0);
    EXPECT_EQ(slur->GetAnchor(0), first);
    EXPECT_EQ(MarkCells(slur), (std::vector<MeasureStaff*>{first, second}));
    // That one too: the slur lies in the second measure alone, with its one mark.
    DragHandle(SlurPoint(slur, 0), UnitsFor(first, 400), 0);
    EXPECT_EQ(slur->GetAnchor(0), second);
    EXPECT_EQ(MarkCells(slur), std::vector<MeasureStaff*>{second});
    window->Redraw();
}

TEST_F(ShapeHandleDragTest, ATieBowsWithThePointerOnEitherSide) {
    struct Case {
        uint8_t placement;
        uint8_t firstStem;
        int sign; // of the change of the stored curvature for a drag down
    };
    const Case cases[] = {{TieValue::kAutomatic, 1, +1},
                          {TieValue::kAutomatic, 0, -1},
                          {TieValue::kAbove, 1, -1},
                          {TieValue::kBelow, 1, +1}};
    int32_t x = 100;
    for (const Case& c : cases) {
        ChordSpec a, b;
        a.x = x;
        b.x = x + 150;
        a.direction = b.direction = c.firstStem;
        x += 220;
        Measure* measure = score->MeasuresOf(1).at(0);
        Note* from = score->Chord(window->GetPort(), measure, a)->FirstStem()->FirstNote();
        Note* to = score->Chord(window->GetPort(), measure, b)->FirstStem()->FirstNote();
        TieValue* tie = LinkTie(from, to);
        if (c.placement != TieValue::kAutomatic) {
            // Made again with the placement.
            auto* placed = new TieValue(0, 0, 0, 750, 0, 0, 10, c.placement);
            std::vector<MarkValue*> marks;
            for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
                marks.push_back(mark);
            for (MarkValue* mark : marks) {
                TieValueMarkValueRel::Unlink(mark);
                TieValueMarkValueRel::Link(placed, mark);
            }
            delete tie;
            tie = placed;
        }
        window->Redraw();
        ShowTieControlPoints(window.get(), Page0());
        TieValueCP* handle = FindTieValueCP(window.get(), tie);
        ASSERT_NE(handle, nullptr);
        const int32_t space = handle->GetStaff()->GetLineSpace();
        const int32_t before = tie->GetOffset().v;
        const int32_t y = handle->GetY();
        const std::vector<uint8_t> bytes = SaveBytes();
        DragHandle(handle, 40, space, false);
        EXPECT_EQ(tie->GetOffset().v, before + c.sign * 1000) << int(c.placement) << "/" << int(c.firstStem);
        EXPECT_EQ(handle->GetY(), y + space);
        DragSession::Release();
        const std::vector<uint8_t> after = SaveBytes();
        window->Undo();
        EXPECT_EQ(SaveBytes(), bytes);
        window->Redo();
        EXPECT_EQ(SaveBytes(), after);
        // Sideways alone: nothing.
        DragHandle(FindTieValueCP(window.get(), tie), 300, 0);
        EXPECT_EQ(SaveBytes(), after);
    }
}

TEST_F(ShapeHandleDragTest, TupletHandlesReshapeTheBracket) {
    Measure* measure = score->MeasuresOf(1).at(1);
    Irregular* tuplet = Irregular::Create(3, 2);
    for (int32_t x : {200, 450, 700}) {
        ChordSpec spec;
        spec.x = x;
        spec.value = 8;
        VoiceSymbol* symbol = ScoreBuilder::ChordOf(score->Chord(window->GetPort(), measure, spec));
        auto* mark = new MarkIrreg(symbol, measure);
        VoiceSymbolAttributeRel::Link(symbol, mark);
        MarkIrregIrregRel::Link(tuplet, mark);
    }
    window->Redraw();
    ShowTupletControlPoints(window.get(), Page0());
    ASSERT_NE(TupletPoint(tuplet, IrregCP::kLeftHook), nullptr) << "the bracket is drawn";
    const int32_t space = TupletPoint(tuplet, IrregCP::kNumber)->GetVoiceCrd()->GetStaff()->GetLineSpace();
    const int32_t t = 10 * 1000 / space;
    struct Case {
        uint8_t grabbed;
        int32_t dx, dy;
        Point start, end; // changes of the stored ends
        int32_t hooks;    // change of both hooks
    };
    // The last, small step moves the tuplet by whole thousandths of the line space.
    const Case cases[] = {
        {0, 7, space, {0, 0}, {0, 0}, 1000},
        {1, 0, -space, {0, 0}, {0, 0}, -1000},
        {2, 30, 10, {30, t}, {0, -t}, 0},
        {2, -3, 0, {-3, 0}, {0, 0}, 0},
        {3, 40, 10, {0, -t}, {40, t}, 0},
        {4, 25, 10, {25, t}, {25, t}, 0},
        {4, 0, 3, {0, 3 * 1000 / space}, {0, 3 * 1000 / space}, 0},
    };
    const std::vector<uint8_t> original = SaveBytes();
    for (const Case& c : cases) {
        const Point start = tuplet->GetStartOffset();
        const Point end = tuplet->GetEndOffset();
        const int32_t left = tuplet->GetStartHook();
        const int32_t right = tuplet->GetEndHook();
        DragHandle(TupletPoint(tuplet, c.grabbed), c.dx, c.dy, false);
        SCOPED_TRACE(int(c.grabbed));
        EXPECT_EQ(tuplet->GetStartOffset().h, start.h + c.start.h);
        EXPECT_EQ(tuplet->GetStartOffset().v, start.v + c.start.v);
        EXPECT_EQ(tuplet->GetEndOffset().h, end.h + c.end.h);
        EXPECT_EQ(tuplet->GetEndOffset().v, end.v + c.end.v);
        EXPECT_EQ(tuplet->GetStartHook(), left + c.hooks);
        EXPECT_EQ(tuplet->GetEndHook(), right + c.hooks);
        // Every handle follows the tuplet, not the mouse: it stands where a
        // full redraw builds it.
        IrregularCP::Places places;
        ASSERT_TRUE(IrregularCP::PlacesFor(window->GetPort(), tuplet, places));
        for (uint8_t n = 0; n < 5; ++n) {
            EXPECT_EQ(TupletPoint(tuplet, n)->GetX(), places[n].h) << int(n);
            EXPECT_EQ(TupletPoint(tuplet, n)->GetY(), places[n].v) << int(n);
        }
        DragSession::Release();
        window->Undo();
        EXPECT_EQ(SaveBytes(), original);
    }
    // Two tuplet handles selected move together; Escape puts both back.
    TupletPoint(tuplet, IrregCP::kLeftEnd)->SetSelected(true, window.get());
    TupletPoint(tuplet, IrregCP::kRightEnd)->SetSelected(true, window.get());
    DragHandle(TupletPoint(tuplet, IrregCP::kLeftEnd), 20, 0, false);
    EXPECT_EQ(tuplet->GetStartOffset().h, 20);
    EXPECT_EQ(tuplet->GetEndOffset().h, 20);
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), original);
}

TEST_F(ShapeHandleDragTest, StaffHandlesMoveStavesWithinTheirNeighboursAndThePage) {
    ShowStaffControlPoints(window.get(), Page0());
    System* system = score->SystemAt(0, 0);
    Staff* violin = score->StaffAt(0, 0);
    Staff* treble = score->StaffAt(0, 1);
    Staff* bass = score->StaffAt(0, 2);
    const int32_t gap = treble->GetTop() - violin->GetBottom();
    struct Case {
        Staff* staff;
        int32_t dy;
        bool accepted;
    };
    const Case cases[] = {
        {violin, gap, false},                                    // the first staff's bottom onto the next top
        {violin, gap - 1, true},                                 //   one unit less
        {treble, violin->GetBottom() - treble->GetTop(), false}, // onto the staff above
        {treble, violin->GetBottom() - treble->GetTop() + 1, true},
        {treble, bass->GetTop() - treble->GetBottom(), false}, // its bottom line onto the staff below
        {treble, bass->GetTop() - treble->GetBottom() - 1, true},
        {bass, 200, true},                                              // the last staff: the system grows
        {bass, Document::_pageHeight - system->GetBottom() + 1, false}, // past the page's bottom
        {bass, Document::_pageHeight - system->GetBottom(), true},
    };
    const std::vector<uint8_t> original = SaveBytes();
    for (const Case& c : cases) {
        const int32_t top = c.staff->GetTop();
        const int32_t systemTop = system->GetTop();
        const int32_t height = system->GetHeight();
        const int32_t below = bass->GetTop();
        DragHandle(StaffHandle(c.staff), 0, c.dy);
        SCOPED_TRACE(c.dy);
        if (!c.accepted) {
            EXPECT_EQ(SaveBytes(), original);
            continue;
        }
        if (c.staff == violin) {
            // The system's top moves; the other staves stay on the page.
            EXPECT_EQ(system->GetTop(), systemTop + c.dy);
            EXPECT_EQ(violin->GetTop(), top);
            EXPECT_EQ(system->GetTop() + bass->GetTop(), systemTop + below);
            EXPECT_EQ(system->GetHeight(), height - c.dy);
        } else {
            EXPECT_EQ(c.staff->GetTop(), top + c.dy);
            EXPECT_EQ(system->GetHeight(), height + (c.staff == bass ? c.dy : 0));
        }
        window->Undo();
        EXPECT_EQ(SaveBytes(), original);
    }
}

TEST_F(ShapeHandleDragTest, ArrowKeysMoveTheSelectedHandleOfEachKindOneUnit) {
    Slur* slur = AddSlur();
    ShowStaffControlPoints(window.get(), Page0());
    Staff* treble = score->StaffAt(0, 1);
    const int32_t space = score->StaffAt(0, 0)->GetLineSpace();
    const std::vector<uint8_t> original = SaveBytes();
    // Down: the treble staff one unit lower.
    ArrowSelection::DeselectAllHandles(window.get(), window->GetPort());
    StaffHandle(treble)->SetSelected(true, window.get());
    const int32_t top = treble->GetTop();
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowDown);
    EXPECT_EQ(DragSession::Active(), nullptr) << "one step, committed";
    EXPECT_EQ(treble->GetTop(), top + 1);
    // Left and right do nothing to a staff.
    const std::vector<uint8_t> moved = SaveBytes();
    StaffHandle(treble)->SetSelected(true, window.get());
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowLeft);
    EXPECT_EQ(SaveBytes(), moved);
    window->Undo();
    EXPECT_EQ(SaveBytes(), original);
    // Up: the slur's point a hundredth of a space higher (the arrow key names the set).
    ArrowSelection::DeselectAllHandles(window.get(), window->GetPort());
    SlurPoint(slur, 2)->SetSelected(true, window.get());
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowUp);
    EXPECT_EQ(slur->GetOffset(2).v, -1200 - 1000 / space);
    EXPECT_EQ(slur->GetOffset(1).v, -1200);
    window->Undo();
    EXPECT_EQ(SaveBytes(), original);
}

TEST_F(ShapeHandleDragTest, TheReshapedSlurAndTieAreKeptAsAPicture) {
    Slur* slur = AddSlur();
    ChordSpec a, b;
    a.x = 300;
    b.x = 700;
    b.steps = a.steps = {4};
    Measure* measure = score->MeasuresOf(1).at(1);
    TieValue* tie = LinkTie(score->Chord(window->GetPort(), measure, a)->FirstStem()->FirstNote(),
                            score->Chord(window->GetPort(), measure, b)->FirstStem()->FirstNote());
    window->Redraw();
    // The same slur and tie in a document of its own, to reshape in the editor.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(WriteBuilderScoreOnPort(QString(ZUNA_TEST_ARTIFACTS) + "/slur-and-tie.zun", 1, 2, 2,
                                        [&](ScoreBuilder& built, GraphicPort* port) {
                                            built.SlurIn(
                                                built.MeasuresOf(0).at(1), 0,
                                                {{100, -500}, {300, -1200}, {700, -1200}, {900, -500}}, 10);
                                            Measure* last = built.MeasuresOf(1).at(1);
                                            LinkTie(built.Chord(port, last, a)->FirstStem()->FirstNote(),
                                                    built.Chord(port, last, b)->FirstStem()->FirstNote());
                                        }));
    ShowTieControlPoints(window.get(), Page0());
    const int32_t space = score->StaffAt(0, 0)->GetLineSpace();
    // The slur's inner points higher, its end onto the next system; the tie bowed deeper.
    DragHandle(SlurPoint(slur, 1), 0, -2 * space);
    DragHandle(SlurPoint(slur, 2), 0, -2 * space);
    DragHandle(SlurPoint(slur, 3), UnitsFor(Cell(0, 1), 400), 0);
    DragHandle(FindTieValueCP(window.get(), tie), 0, 2 * space);
    ASSERT_EQ(slur->GetAnchor(3), Cell(1, 0));
    window->Redraw();
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/reshaped-slur-and-tie.png"));
    EXPECT_GT(surface.InkCount(), 0);
}

} // namespace
