// The selections of edit handles that a drag moves together: the selected
// handles of one kind in the ring order of the edit range's window, the points
// of tuplet and slur handle sets, and the choice of the builder by the
// pressed handle.
#include "edit/HandleSelections.h"

#include "display/ListElem.h"
#include "display/SelectionIterator.h"
#include "display/handles/HandleWindow.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/EditRange.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* kHandleSelectionsTestTest = "HandleSelectionsTest";

class HandleSelectionsTest : public HandleWindow {
protected:
    void SetUp() override {
        HandleWindow::SetUp();
        EditRange::SetToCurrentPage(window.get());
    }
    void TearDown() override {
        EditRange::Reset();
        HandleWindow::TearDown();
    }
    template <class T> T* Show(T* handle) {
        window->AddControlPoint(handle);
        return handle;
    }
    StemCP* ShowStem(int32_t x) {
        ChordSpec spec;
        spec.x = x;
        ChordSymbol* chord = score->Chord(port(), measure(0, 0), spec);
        const StemCrd crd = StemAt(0, 0, chord);
        const Point at = StemCP::PlaceFor(port(), crd);
        return Show(TrackedCreate<StemCP>(kHandleSelectionsTestTest, __LINE__, at.h, at.v, crd));
    }
    MeasureCP* ShowBarLine() {
        const MeasureStaffCrd crd = MeasureStaffAt(0, 1, 0);
        const Point at = MeasureCP::PlaceFor(crd, false);
        return Show(
            TrackedCreate<MeasureCP>(kHandleSelectionsTestTest, __LINE__, at.h, at.v, crd, uint8_t(0)));
    }
    // A tie between two violin notes of the second measure, as the tie tool makes it, its handle shown.
    TieValueCP* ShowTie() {
        std::vector<Note*> notes;
        for (int32_t x : {200, 700}) {
            ChordSpec spec;
            spec.x = x;
            spec.steps = {5};
            notes.push_back(score->Chord(port(), measure(0, 1), spec)->FirstStem()->FirstNote());
        }
        auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
        for (Note* note : notes) {
            auto* mark = new MarkValue(measure(0, 1));
            GenericNoteAttributeRel::Link(note, mark);
            TieValueMarkValueRel::Link(tie, mark);
        }
        const Point at = TieValueCP::PlaceFor(port(), tie);
        return Show(TrackedCreate<TieValueCP>(kHandleSelectionsTestTest, __LINE__, at.h, at.v,
                                              TieValueCrd(tie), SystemAt(0)));
    }
    StaffCP* ShowStaff() {
        return Show(TrackedCreate<StaffCP>(kHandleSelectionsTestTest, __LINE__, 0, 0, StaffAt(0, 1)));
    }
    // A triplet over three eighths of the violin's first measure, its handles shown.
    IrregularCP* ShowTuplet() {
        Irregular* tuplet = Irregular::Create(3, 2);
        for (int32_t x : {200, 450, 700}) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {7};
            VoiceSymbol* symbol = ScoreBuilder::ChordOf(score->Chord(port(), measure(0, 0), spec));
            auto* mark = new MarkIrreg(symbol, measure(0, 0));
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
        Measure* m = measure(0, 0);
        const VoiceCrd voice(doc(), pageOf(0), system(0), m, score->DocStaffAt(0), score->StaffAt(0, 0),
                             score->MeasureStaffAt(m, 0), score->VoiceAt(m, 0));
        IrregularCP* set = IrregularCP::Make(port(), tuplet, voice);
        return set ? Show(set) : nullptr;
    }
    // A slur over the violin's second measure, its handles shown.
    SlurAllCP* ShowSlur() {
        MeasureStaff* cell = score->MeasureStaffAt(measure(0, 1), 0);
        auto* slur = new Slur(100, -500, 300, -1500, 700, -1500, 900, -500, cell, cell, cell, cell, 10);
        auto* mark = new MarkSlur();
        MeasureStaffMeasStaffSymRel::Link(cell, mark);
        SlurMarkSlurRel::Link(slur, mark);
        SlurAllCP* set = SlurAllCP::Make(port(), slur, SystemAt(0));
        return set ? Show(set) : nullptr;
    }
    void Select(ControlPoint* handle) { handle->SetSelected(true, window.get()); }
    static std::vector<void*> Held(Selection selection) {
        std::vector<void*> held;
        for (ListElem* element : SelectionIterator(selection))
            held.push_back(element->GetObject());
        return held;
    }
};

TEST_F(HandleSelectionsTest, TheSelectedHandlesOfOneKindComeInRingOrder) {
    StemCP* stems[] = {ShowStem(200), ShowStem(450), ShowStem(700)};
    MeasureCP* barLine = ShowBarLine();
    StaffCP* staff = ShowStaff();
    TieValueCP* tie = ShowTie();
    Select(stems[2]);
    Select(staff);
    Select(stems[0]);
    EXPECT_EQ(Held(SelectStemHandles()), (std::vector<void*>{stems[0], stems[2]}));
    EXPECT_EQ(Held(SelectStaffHandles()), std::vector<void*>{staff});
    // Unselected bar-line and tie handles.
    EXPECT_TRUE(Held(SelectMeasureHandles()).empty());
    EXPECT_TRUE(Held(SelectTieHandles()).empty());
    Select(barLine);
    Select(tie);
    EXPECT_EQ(Held(SelectMeasureHandles()), std::vector<void*>{barLine});
    EXPECT_EQ(Held(SelectTieHandles()), std::vector<void*>{tie});
    // The builders change nothing, and the selection does not own the handles.
    EXPECT_TRUE(stems[0]->IsSelected());
    EXPECT_FALSE(stems[1]->IsSelected());
    window->DeselectAllControlPoints();
    EXPECT_TRUE(Held(SelectStemHandles()).empty());
}

TEST_F(HandleSelectionsTest, TupletAndSlurPointsAreTakenFromTheirSets) {
    IrregularCP* tuplet = ShowTuplet();
    SlurAllCP* slur = ShowSlur();
    ASSERT_NE(tuplet, nullptr);
    ASSERT_NE(slur, nullptr);
    const std::vector<IrregCP*> tupletPoints = tuplet->Points();
    const std::vector<SlurCP*> slurPoints = slur->Points();
    ASSERT_GE(tupletPoints.size(), 2u);
    ASSERT_EQ(slurPoints.size(), 4u);
    // Nothing selected: nothing, not even the sets.
    EXPECT_TRUE(Held(SelectTupletHandles()).empty());
    EXPECT_TRUE(Held(SelectSlurHandles()).empty());
    // One selected point of each set: that point only, never the set.
    Select(tupletPoints.back());
    Select(slurPoints[2]);
    EXPECT_EQ(Held(SelectTupletHandles()), std::vector<void*>{tupletPoints.back()});
    EXPECT_EQ(Held(SelectSlurHandles()), std::vector<void*>{slurPoints[2]});
    // Several points come in the set's order, and a selected set gives every point.
    Select(tupletPoints.front());
    EXPECT_EQ(Held(SelectTupletHandles()), (std::vector<void*>{tupletPoints.front(), tupletPoints.back()}));
    Select(slur);
    EXPECT_EQ(Held(SelectSlurHandles()), std::vector<void*>(slurPoints.begin(), slurPoints.end()));
    // Points are never taken for the single kinds.
    EXPECT_TRUE(Held(SelectStemHandles()).empty());
    EXPECT_TRUE(Held(SelectMeasureHandles()).empty());
}

TEST_F(HandleSelectionsTest, ThePressedHandleChoosesTheBuilderOfItsKind) {
    StemCP* stem = ShowStem(200);
    MeasureCP* barLine = ShowBarLine();
    StaffCP* staff = ShowStaff();
    TieValueCP* tie = ShowTie();
    IrregularCP* tuplet = ShowTuplet();
    SlurAllCP* slur = ShowSlur();
    ASSERT_NE(tuplet, nullptr);
    ASSERT_NE(slur, nullptr);
    IrregCP* tupletPoint = tuplet->FirstPoint();
    SlurCP* slurPoint = slur->FirstPoint();
    for (ControlPoint* handle : std::vector<ControlPoint*>{stem, barLine, staff, tie, tupletPoint, slurPoint})
        Select(handle);
    const struct {
        ControlPoint* pressed;
        std::vector<void*> held;
    } cases[] = {
        {stem, {stem}},
        {tie, {tie}},
        {barLine, {barLine}},
        {staff, {staff}},
        {tupletPoint, {tupletPoint}},
        {slurPoint, {slurPoint}},
        // A handle set itself is never pressed: its points are filed instead.
        {slur, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Held(SelectHandlesLike(c.pressed)), c.held) << c.held.size();
}

// Without a window there are no handles: every selection of them is empty,
// and the commands that act on it change nothing.
TEST_F(HandleSelectionsTest, AnEditRangeWithoutAWindowSelectsNoHandles) {
    EditRange::Reset();
    EXPECT_TRUE(Held(SelectStemHandles()).empty());
    EXPECT_TRUE(Held(SelectMeasureHandles()).empty());
    EXPECT_TRUE(Held(SelectStaffHandles()).empty());
    EXPECT_TRUE(Held(SelectTieHandles()).empty());
    EXPECT_TRUE(Held(SelectTupletHandles()).empty());
    EXPECT_TRUE(Held(SelectSlurHandles()).empty());
}

} // namespace
