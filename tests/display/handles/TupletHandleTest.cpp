/*
 * Builds a triplet over three eighth chords in a score window and checks the handles shown for it:
 * where they stand, which of them exist for a bracket shape, and that they go when the tuplet
 * goes. Triplet makes the chords and their marks, Show puts a handle set for them into the window,
 * and Delete takes the tuplet apart again. The bracket shape is a global setting, so a test that
 * wants another one sets it before Show makes the set.
 */
#include "HandleWindow.h"
#include "display/handles/IrregularCP.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "store/DebugMemory.h"

#include <vector>

namespace {

class TupletHandleTest : public HandleWindow {
protected:
    void TearDown() override {
        // The setting outlives the fixture. Left at the number-only shape, it would give the next
        // test one handle where it expects five.
        gNoteSymbols.tupletBracketShape = 0;
        HandleWindow::TearDown();
    }
    // A triplet over three eighths of the violin's voice in the first measure.
    Irregular* Triplet() {
        Irregular* tuplet = Irregular::Create(3, 2);
        for (int32_t x : {200, 450, 700}) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {7};
            VoiceSymbol* symbol = ScoreBuilder::ChordOf(score->Chord(port(), measure(0, 0), spec));
            // Each chord gets a mark of its own, linked on one side to the chord and on the other
            // to the tuplet; Delete has to undo both links.
            auto* mark = new MarkIrreg(symbol, measure(0, 0));
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
        return tuplet;
    }
    // Deletes the tuplet as deletion does: the marks first.
    static void Delete(Irregular* tuplet) {
        // LastMark is asked again on every round and ends the loop with null. Unlinking the mark
        // from the tuplet is what moves the loop on; without it the next round would get the mark
        // just deleted.
        while (MarkIrreg* mark = tuplet->LastMark()) {
            MarkIrregIrregRel::Unlink(mark);
            VoiceSymbolAttributeRel::Unlink(mark);
            delete mark;
        }
        delete tuplet;
    }
    VoiceCrd Voice() const {
        Measure* m = measure(0, 0);
        return VoiceCrd(doc(), pageOf(0), system(0), m, score->DocStaffAt(0), score->StaffAt(0, 0),
                        score->MeasureStaffAt(m, 0), score->VoiceAt(m, 0));
    }
    IrregularCP* Show(Irregular* tuplet) {
        // When Make gives null, nothing is added to the window and the caller gets the null.
        IrregularCP* set = IrregularCP::Make(port(), tuplet, Voice());
        if (set) window->AddControlPoint(set);
        return set;
    }
};

TEST_F(TupletHandleTest, ABracketGetsFiveHandlesOnItsEndsHooksAndNumber) {
    Irregular* tuplet = Triplet();
    IrregularCP* set = Show(tuplet);
    ASSERT_NE(set, nullptr);
    Irregular::Figure figure;
    // The expected places come from the tuplet's own layout and not from fixed numbers, so they
    // follow the bracket wherever the chords put it.
    ASSERT_TRUE(tuplet->LayOut(port(), figure));
    const int32_t left = system(0)->GetLeft(), half = ScoreBuilder::kLineSpace / 2;
    const std::vector<IrregCP*> points = set->Points();
    ASSERT_EQ(points.size(), 5u);
    struct Expected {
        int32_t x, y;
    };
    // The rows stand in the order of the handle indexes. A handle's x counts from the system's
    // left edge and lies half a line space left of its point: with a left edge of 500 and a half
    // of 50, a point at 900 gives 350. For ends at 900 and 1500 the number's point is 1200, which
    // gives 650.
    const Expected expected[] = {
        {figure.p1.h - left - half, figure.y1},         // the left hook's end, the square below it
        {figure.p2.h - left - half, figure.y2},         // the right hook's end
        {figure.p1.h - left - half, figure.p1.v - 100}, // the bracket's left end, the square above it
        {figure.p2.h - left - half, figure.p2.v - 100}, // its right end
        {(figure.p1.h + figure.p2.h) / 2 - left - half, figure.p2.v}, // the number, midway
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i]->GetIndex(), i);
        EXPECT_EQ(points[i]->GetX(), expected[i].x);
        EXPECT_EQ(points[i]->GetY(), expected[i].y);
        EXPECT_EQ(points[i]->GetStaff(), score->StaffAt(0, 0));
        EXPECT_EQ(IrregCP::GetSet(points[i]), set);
        EXPECT_TRUE(sheet()->Contains(points[i]));
    }
    // Only the five points are on the sheet; the set that holds them is not, and it takes its
    // coordinate from the number's point.
    EXPECT_FALSE(sheet()->Contains(set));
    EXPECT_EQ(set->GetSystemCrd(), points[4]->GetVoiceCrd());
    EXPECT_EQ(set->GetIrregular(), tuplet);
    EXPECT_EQ(IrregularCP::FindIn(window.get(), tuplet), set);

    // Selecting the set must reach its points: after the repaint each of them has ink at its
    // middle.
    set->SetSelected(true, window.get());
    window->Update();
    for (IrregCP* point : points)
        EXPECT_TRUE(Ink(Middle(point)));
}

TEST_F(TupletHandleTest, ANumberWithoutABracketGetsOnlyItsHandle) {
    gNoteSymbols.tupletBracketShape = Irregular::kNumberOnly;
    IrregularCP* set = Show(Triplet());
    ASSERT_NE(set, nullptr);
    const std::vector<IrregCP*> points = set->Points();
    ASSERT_EQ(points.size(), 1u);
    // The index says which handle this is, not its place in the list, so the only point is still
    // the number's.
    EXPECT_EQ(points[0]->GetIndex(), IrregCP::kNumber);
}

TEST_F(TupletHandleTest, DestroyingATupletRemovesItsShownSet) {
    Irregular* tuplet = Triplet();
    IrregularCP* set = Show(tuplet);
    // Taken while the set still exists. After the deletion these pointers serve as addresses to
    // look up and are not followed.
    const std::vector<IrregCP*> points = set->Points();
    // As deselecting all control points used to file a selected set itself.
    sheet()->Insert(pageOf(0), set, false);
    Delete(tuplet);
    EXPECT_TRUE(window->GetControlPoints()->IsEmpty());
    EXPECT_FALSE(sheet()->Contains(set));
    for (IrregCP* point : points) {
        EXPECT_FALSE(sheet()->Contains(point));
        EXPECT_FALSE(DebugMemory::Global()->Contains(point));
    }
}

using TupletHandleDeathTest = TupletHandleTest;

TEST_F(TupletHandleDeathTest, APointOfATupletWithoutAStaffInTheVoiceStops) {
    Irregular* tuplet = Triplet();
    VoiceCrd noVoice = Voice();
    noVoice.SetVoice(nullptr); // no voice: no staff
    // EXPECT_DEATH runs the constructor in a child process and looks for "_staff" in its error
    // output, so a stop for another reason fails the test.
    EXPECT_DEATH(IrregCP(0, 0, IrregularCrd(tuplet), noVoice, IrregCP::kNumber), "_staff");
}

} // namespace
