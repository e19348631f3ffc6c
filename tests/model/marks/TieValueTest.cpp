// Ties: their records, the side they bend to, the spread of several ties
// between two chords, the two pieces of a tie across a system break, the
// printed crescent, bounds that cover the ink, damaged geometry, and a score
// of ties saved and reloaded byte for byte.
#include "SpannerScore.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <algorithm>

namespace {

class TieValueTest : public SpannerScore {};

TEST_F(TieValueTest, Records) {
    ExpectRecord({TieValue::Record,
                  "TieValue",
                  50,
                  34,
                  {4},
                  {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28),
                   Word32(32), Word32(36), Word32(40), Word32(44)},
                  {0}});
    ExpectRecord({MarkValue::Record,
                  "MarkValue",
                  32,
                  33,
                  {4, 8, 20, 24, 28},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
                  {0}});
}

// The single automatic tie bends away from the stems; a direction overrides them.
TEST_F(TieValueTest, TheSideFollowsTheStemsUnlessADirectionIsGiven) {
    struct Case {
        uint8_t stems;
        uint8_t direction;
        int32_t curvature;
        bool below;     // the bend
        bool endsBelow; // the ends, moved by the vertical offset
    };
    const Case cases[] = {
        {Stem::kUp, TieValue::kAutomatic, 750, true, true},
        {Stem::kDown, TieValue::kAutomatic, 750, false, false},
        {Stem::kUp, TieValue::kAbove, 750, false, false},
        {Stem::kDown, TieValue::kBelow, 750, true, true},
        {Stem::kUp, TieValue::kAutomatic, -750, false, true}, // a negative curvature bends the other way
    };
    int measure = 0;
    for (const Case& c : cases) {
        Note* first = Chord(measure, 200, {5}, c.stems)->FirstNote();
        Note* last = Chord(measure, 700, {5}, c.stems)->FirstNote();
        ++measure %= 2;
        TieValue* tie = Tie(first, last, c.curvature, c.direction);
        port.Forget();
        tie->Draw(&port, ThePage(), false);
        ASSERT_EQ(port.curves.size(), 1u);
        const LoggedCurve& curve = port.curves[0];
        const int32_t headY = score->StaffAt(0, 0)->GetBottom() - (5 - 1) * kLineSpace / 2;
        const int32_t offset = gNoteSymbols.tieVerticalOffset * kLineSpace / 1000;
        EXPECT_EQ(curve.points[1], c.endsBelow ? headY + offset : headY - offset)
            << measure << " " << int(c.stems);
        EXPECT_EQ(curve.points[3] > curve.points[1], c.below) << int(c.stems) << " " << int(c.direction);
        EXPECT_EQ(curve.points[3], curve.points[5]) << "both inner points at one height";
        // Inner points at a quarter and three quarters of the span.
        EXPECT_EQ(curve.points[2] - curve.points[0], (curve.points[6] - curve.points[0]) / 4);
        EXPECT_EQ(curve.points[6] - curve.points[4], curve.points[2] - curve.points[0]);
    }
}

TEST_F(TieValueTest, SeveralTiesOfAChordSpreadByTheTiedNotesOnly) {
    Stem* first = Chord(0, 200, {9, 7, 5, 3}, Stem::kUp);
    Stem* last = Chord(0, 700, {9, 7, 5, 3}, Stem::kUp);
    std::vector<Note*> a, b;
    for (GenericNote* n : Children<StemNoteRel>(first))
        a.push_back(static_cast<Note*>(n));
    for (GenericNote* n : Children<StemNoteRel>(last))
        b.push_back(static_cast<Note*>(n));
    // The highest note is not tied: the upper of the three ties still bends above.
    TieValue* ties[3] = {Tie(a[1], b[1]), Tie(a[2], b[2]), Tie(a[3], b[3])};
    EXPECT_EQ(TieValue::CountChordTieValues(first, last), 3);
    TieValue::SpreadChordTies(first, last, 750);
    EXPECT_EQ(ties[0]->GetOffset().v, -750);
    EXPECT_EQ(ties[1]->GetOffset().v, 750);
    EXPECT_EQ(ties[2]->GetOffset().v, 750);
    for (int i = 0; i < 3; ++i) {
        port.Forget();
        ties[i]->Draw(&port, ThePage(), false);
        ASSERT_EQ(port.curves.size(), 1u);
        EXPECT_EQ(port.curves[0].points[3] > port.curves[0].points[1], i > 0) << i;
    }
}

TEST_F(TieValueTest, ATieAcrossASystemBreakHasOnePieceInEachNotesSystem) {
    Note* first = Chord(1, 800, {6}, Stem::kDown)->FirstNote();
    Note* last = Chord(2, 150, {6}, Stem::kDown)->FirstNote();
    TieValue* tie = Tie(first, last);
    RectList rects;
    tie->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
    ASSERT_EQ(rects.size(), 2u);
    const int32_t margin = DrawContextGeometry::PageLeftMargin(ThePage());
    System* one = SystemOf(1);
    System* two = SystemOf(2);
    EXPECT_EQ(rects[0].right, MeasureAt(1)->GetRight() - DrawContextGeometry::SystemLeft(one) + margin);
    EXPECT_EQ(rects[1].left, MeasureAt(2)->GetLeft() - DrawContextGeometry::SystemLeft(two) + margin);
    EXPECT_EQ(rects[1].top - rects[0].top,
              DrawContextGeometry::SystemTop(two) - DrawContextGeometry::SystemTop(one))
        << "the same height in each system";
    // A whole half in each system's frame: the first from the note back to its
    // end height at its staff's end, the second from the start of the next
    // staff (no clef or key here) to the note.
    port.Forget();
    tie->Draw(&port, ThePage(), false);
    ASSERT_EQ(port.curves.size(), 2u);
    EXPECT_EQ(port.curves[0].origin.v, -DrawContextGeometry::SystemTop(one));
    EXPECT_EQ(port.curves[1].origin.v, -DrawContextGeometry::SystemTop(two));
    EXPECT_EQ(port.curves[0].points[6], MeasureAt(1)->GetRight() - gNoteSymbols.tieHorizontalOffset);
    EXPECT_EQ(port.curves[0].points[7], port.curves[0].points[1]) << "back at its end height";
    EXPECT_EQ(port.curves[1].points[0], MeasureAt(2)->GetLeft());
    EXPECT_LT(port.curves[0].points[0], port.curves[0].points[6]);
    EXPECT_LT(port.curves[1].points[0], port.curves[1].points[6]);
    EXPECT_EQ(port.GetOrigin(), (Point{0, 0}));
}

// Over two breaks: the second piece stands in the last note's system, not in the system after the first.
TEST_F(TieValueTest, ATieOverTwoSystemBreaksDrawsItsSecondPieceInTheLastNotesSystem) {
    TieValue* tie =
        Tie(Chord(1, 800, {6}, Stem::kDown)->FirstNote(), Chord(4, 150, {6}, Stem::kDown)->FirstNote());
    RectList rects;
    tie->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].left, MeasureAt(4)->GetLeft() - DrawContextGeometry::SystemLeft(SystemOf(4)) +
                                 DrawContextGeometry::PageLeftMargin(ThePage()));
    port.Forget();
    tie->Draw(&port, ThePage(), false);
    ASSERT_EQ(port.curves.size(), 2u);
    EXPECT_EQ(port.curves[0].origin.v, -DrawContextGeometry::SystemTop(SystemOf(1)));
    EXPECT_EQ(port.curves[1].origin.v, -DrawContextGeometry::SystemTop(SystemOf(4)));
}

TEST_F(TieValueTest, PrintedTiesAreFilledCrescentsAndScreenTiesOneCurve) {
    Note* first = Chord(0, 200, {4}, Stem::kUp)->FirstNote();
    Note* last = Chord(0, 800, {4}, Stem::kUp)->FirstNote();
    TieValue* tie = Tie(first, last);
    for (bool printing : {false, true}) {
        port.Forget();
        surface.Clear();
        tie->Draw(&port, ThePage(), printing);
        RectList rects;
        tie->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
        EXPECT_GT(surface.InkCount(), 0);
        EXPECT_TRUE(InkInside(rects)) << printing;
        if (!printing) {
            EXPECT_EQ(port.curves.size(), 1u);
            EXPECT_TRUE(port.fills.empty());
            continue;
        }
        ASSERT_EQ(port.fills.size(), 1u);
        ASSERT_EQ(port.fills[0].size(), 2u);
        const auto& upper = port.fills[0][0].points;
        const auto& lower = port.fills[0][1].points;
        // The second curve runs back from the first one's end to its start, its middle the thickness lower.
        EXPECT_EQ(lower[0], upper[6]);
        EXPECT_EQ(lower[6], upper[0]);
        const int32_t t = 10 * kLineSpace / 100;
        const int32_t middle = (6 * upper[3] + upper[1] + upper[7]) / 8;
        const int32_t secondMiddle = (6 * lower[3] + lower[1] + lower[7]) / 8;
        EXPECT_NEAR(secondMiddle - middle, t, 1);
    }
}

TEST_F(TieValueTest, ATieOnAStaffWithoutUsableSpacingDrawsNothing) {
    Note* first = Chord(0, 200, {4}, Stem::kUp)->FirstNote();
    Note* last = Chord(0, 800, {4}, Stem::kUp)->FirstNote();
    TieValue* tie = Tie(first, last);
    score->StaffAt(0, 0)->SetLineSpace(1);
    port.Forget();
    tie->Draw(&port, ThePage(), true);
    RectList rects;
    tie->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
    EXPECT_TRUE(port.curves.empty());
    EXPECT_TRUE(port.fills.empty());
    EXPECT_TRUE(rects.empty());
    score->StaffAt(0, 0)->SetLineSpace(kLineSpace);
}

TEST_F(TieValueTest, SettersAreUndoneAndCopiesKeepTheValues) {
    TieValue* tie =
        Tie(Chord(0, 200, {4}, Stem::kUp)->FirstNote(), Chord(0, 800, {4}, Stem::kUp)->FirstNote());
    Manager().BeginEdit();
    tie->SetOffset(5, -900);
    tie->SetStart(7, 100);
    tie->SetEnd(-7, 200);
    Manager().EndEdit();
    TieValue* copy = tie->Clone();
    EXPECT_EQ(copy->GetOffset(), (Point{5, -900}));
    EXPECT_EQ(copy->GetEnd(), (Point{-7, 200}));
    EXPECT_EQ(copy->FirstNote(), nullptr);
    delete copy;
    Manager().Undo();
    EXPECT_EQ(tie->GetOffset(), (Point{0, 750}));
    EXPECT_EQ(tie->GetStart().h, 0);
}

TEST_F(TieValueTest, AScoreOfTiesIsSavedAndReloadedByteForByte) {
    Tie(Chord(0, 200, {4}, Stem::kUp)->FirstNote(), Chord(0, 800, {4}, Stem::kUp)->FirstNote());
    Tie(Chord(1, 800, {6}, Stem::kDown)->FirstNote(), Chord(2, 150, {6}, Stem::kDown)->FirstNote(), -750,
        TieValue::kBelow);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
