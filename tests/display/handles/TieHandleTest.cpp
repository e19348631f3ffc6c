#include "HandleWindow.h"
#include "display/handles/MarkValueCP.h"
#include "display/handles/TieValueCP.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MarkValueCrd.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "support/RecordingPort.h"

#include <vector>

namespace {

class TieHandleTest : public HandleWindow {
protected:
    // The first note of a chord put into the violin staff of measure m of system s.
    Note* NoteAt(int s, int m, int32_t x, int16_t step, uint8_t direction) {
        ChordSpec spec;
        spec.x = x;
        spec.steps = {step};
        spec.direction = direction;
        return score->Chord(port(), measure(s, m), spec)->FirstStem()->FirstNote();
    }
    // A tie as the tie tool makes it: a mark on each note, first note first.
    TieValue* Tie(Note* first, Note* last) {
        auto* firstMark = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
        auto* lastMark = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, firstMark);
        GenericNoteAttributeRel::Link(last, lastMark);
        auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(tie, firstMark);
        TieValueMarkValueRel::Link(tie, lastMark);
        return tie;
    }
    // Deletes the tie as deletion does: the marks first.
    static void Delete(TieValue* tie) {
        while (MarkValue* mark = tie->LastMark()) {
            TieValueMarkValueRel::Unlink(mark);
            GenericNoteAttributeRel::Unlink(mark);
            delete mark;
        }
        delete tie;
    }
    TieValueCP* Show(TieValue* tie, int s) {
        const Point at = TieValueCP::PlaceFor(port(), tie);
        auto* handle =
            TrackedCreate<TieValueCP>("TieHandleTest", __LINE__, at.h, at.v, TieValueCrd(tie), SystemAt(s));
        window->AddControlPoint(handle);
        return handle;
    }
};

TEST_F(TieHandleTest, TheHandleStandsCentredOnTheMiddleOfTheCurve) {
    for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
        SCOPED_TRACE(int(direction));
        TieValue* tie = Tie(NoteAt(0, 0, 300, 5, direction), NoteAt(0, 1, 400, 5, direction));
        TieValueCP* handle = Show(tie, 0);
        RecordingPort drawn;
        drawn._zoomRatio = 400;
        tie->Draw(&drawn, pageOf(0), false);
        const std::vector<PortCall> curves = drawn.CallsNamed("DrawBezier");
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<long long>& p = curves[0].args; // running x, system-relative y
        const int32_t half = ScoreBuilder::kLineSpace / 2;
        EXPECT_EQ(handle->GetX() + half, (p[0] + p[6]) / 2 - system(0)->GetLeft());
        EXPECT_EQ(handle->GetY() + half, (p[1] + 6 * p[3] + p[7]) / 8);
        EXPECT_EQ(handle->GetStaff(), score->StaffAt(0, 0));
        EXPECT_EQ(TieValueCP::FindIn(window.get(), tie), handle);
        EXPECT_TRUE(sheet()->Contains(handle));
    }
}

TEST_F(TieHandleTest, ATieAcrossASystemBreakHasItsHandleAtTheSystemsStart) {
    TieValue* tie = Tie(NoteAt(0, 1, 900, 7, Stem::kUp), NoteAt(1, 0, 100, 7, Stem::kUp));
    EXPECT_EQ(TieValueCP::PlaceFor(port(), tie).h, -ScoreBuilder::kLineSpace / 2);
}

TEST_F(TieHandleTest, DestroyingATieRemovesItsShownHandle) {
    TieValue* kept = Tie(NoteAt(0, 0, 200, 5, Stem::kUp), NoteAt(0, 0, 600, 5, Stem::kUp));
    TieValue* gone = Tie(NoteAt(0, 1, 200, 9, Stem::kDown), NoteAt(0, 1, 600, 9, Stem::kDown));
    TieValueCP* keptHandle = Show(kept, 0);
    TieValueCP* goneHandle = Show(gone, 0);
    goneHandle->SetSelected(true, window.get());
    window->Update();
    const gdi::IntPoint middle = Middle(goneHandle);
    EXPECT_TRUE(Ink(middle));
    Delete(gone);
    EXPECT_EQ(TieValueCP::FindIn(window.get(), gone), nullptr);
    EXPECT_EQ(window->GetControlPoints()->FirstObject(), keptHandle);
    EXPECT_EQ(window->GetControlPoints()->LastObject(), keptHandle);
    window->Update();
    EXPECT_FALSE(Ink(middle));
}

TEST_F(TieHandleTest, ATieMarkHandleKeepsTheBaseSelectionAndGoesWithItsTie) {
    Note* first = NoteAt(0, 0, 300, 5, Stem::kUp);
    TieValue* tie = Tie(first, NoteAt(0, 0, 700, 5, Stem::kUp));
    MarkValue* mark = tie->FirstMark();
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(StemNoteRel::GetStem(first));
    MarkValueCrd crd(doc(), pageOf(0), system(0), measure(0, 0), chordSymbol, score->DocStaffAt(0),
                     score->StaffAt(0, 0), nullptr, score->MeasureStaffAt(measure(0, 0), 0), nullptr,
                     StemNoteRel::GetStem(first), first, mark, mark);
    crd.SetTieValue(tie);
    auto* handle = TrackedCreate<MarkValueCP>("TieHandleTest", __LINE__, 0, 0, crd, 0);
    window->AddControlPoint(handle);
    EXPECT_EQ(handle->GetStaff(), score->StaffAt(0, 0));
    EXPECT_EQ(handle->GetEnd(), 0);
    EXPECT_EQ(static_cast<MarkValue*>(*handle->GetMarkValueCrd()), mark);
    window->Update();
    handle->SetSelected(true, window.get()); // stored only: nothing is redrawn
    for (int i = 0; i < sheet()->CellCount(); ++i)
        EXPECT_EQ(sheet()->Cell(i).dirty, 0) << i;
    EXPECT_TRUE(handle->IsSelected());
    EXPECT_EQ(window->FindControlPointBoundTo(first), handle);
    Delete(tie);
    EXPECT_TRUE(window->GetControlPoints()->IsEmpty());
}

} // namespace
