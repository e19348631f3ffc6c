// The frame of the spanning symbols, through pedal lines: one piece per
// system on a page, the walk that stops at the symbol's end, the page's end
// and the document's end, drawing each piece in its system's frame under a
// clip, bounds, hit tests, the anchors' neutral slots, the class piece lists
// and the records saved and reloaded byte for byte.
#include "SpannerFixture.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/Pedale.h"
#include "model/marks/SpannerAnchors.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/staves/Staff.h"
#include "store/DebugMemory.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SpannerFrameTest : public SpannerFixture {
protected:
    static constexpr int32_t kY = 5000; // half a staff below the violin's bottom line

    Pedale* Line(int first, int last, int32_t startX = 200, int32_t endX = 800) {
        auto* line = new Pedale(startX, kY, endX, kY);
        marks = Anchor<MarkPedale, PedaleMarkPedaleRel>(line, first, last);
        return line;
    }
    std::vector<Rect> Laid(Pedale* line, int page) {
        line->LayoutOnPage(&port, PageAt(page));
        std::vector<Rect> pieces;
        for (std::size_t i = 0; i < Pedale::ClassPieces().Count(); ++i)
            pieces.push_back(Pedale::ClassPieces().At(i));
        return pieces;
    }
    // Pieces of measure n's system: from x to x2 (page units), the pedal's height.
    Rect Piece(int n, int32_t left, int32_t right) const {
        return Rect{left, PageY(n, StaffY(kY) - 2 * kLineSpace), right, PageY(n, StaffY(kY) + kLineSpace)};
    }
    int32_t StartEdge(int n, int32_t x = 200) { return PageX(n, RunningX(n, x)) - 100; }
    int32_t EndEdge(int n, int32_t x = 800) { return PageX(n, RunningX(n, x)) + 100; }
    int32_t LeftOf(int n) const { return PageX(n, MeasureAt(n)->GetLeft()); }
    int32_t RightOf(int n) const { return PageX(n, MeasureAt(n)->GetRight()); }

    std::vector<MarkPedale*> marks;
};

TEST_F(SpannerFrameTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    const RecordCase cases[] = {
        {Pedale::Record,
         "Pedale",
         28,
         86,
         {4},
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24)},
         {0}},
        {MarkPedale::Record,
         "MarkPedale",
         28,
         85,
         {4, 8, 20, 24},
         {Word32(4), Word32(8), Word32(20), Word32(24)},
         {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

TEST_F(SpannerFrameTest, ASymbolIsLaidOutAsOnePiecePerSystemOfThePage) {
    // Measures 0-3 in system 0 and 4-7 in system 1 of page 0, 8-11 in system 2 of page 1.
    const struct {
        const char* name;
        int first, last, page;
        std::vector<Rect> pieces;
    } cases[] = {
        {"inside one measure", 1, 1, 0, {Piece(1, StartEdge(1), EndEdge(1))}},
        {"across measures", 1, 2, 0, {Piece(1, StartEdge(1), EndEdge(2))}},
        {"across a system break",
         3,
         4,
         0,
         {Piece(3, StartEdge(3), RightOf(3)), Piece(4, LeftOf(4), EndEdge(4))}},
        {"across a page break, first page", 7, 8, 0, {Piece(7, StartEdge(7), RightOf(7))}},
        {"across a page break, second page", 7, 8, 1, {Piece(8, LeftOf(8), EndEdge(8))}},
        {"from an earlier page", 2, 9, 1, {Piece(8, LeftOf(8), EndEdge(9))}},
        {"on to a later page",
         2,
         9,
         0,
         {Piece(2, StartEdge(2), RightOf(3)), Piece(4, LeftOf(4), RightOf(7))}},
        {"ending before the page", 1, 1, 1, {}},
        {"beginning after the page", 9, 10, 0, {}},
    };
    for (const auto& c : cases) {
        Pedale* line = Line(c.first, c.last);
        EXPECT_EQ(Laid(line, c.page), c.pieces) << c.name;
    }
}

// The walk ends at the end of the document and at the last anchor's
// measure, so anchors in the wrong order end it as well.
TEST_F(SpannerFrameTest, AWalkWithAnchorsInTheWrongOrderEnds) {
    auto* line = new Pedale(200, kY, 800, kY);
    for (int n : {9, 2}) {
        auto* mark = new MarkPedale();
        MeasureStaffMeasStaffSymRel::Link(Cell(n), mark);
        PedaleMarkPedaleRel::Link(line, mark);
    }
    EXPECT_TRUE(Laid(line, 0).empty());
    EXPECT_EQ(Laid(line, 1).size(), 1u);
}

TEST_F(SpannerFrameTest, LayingOutASecondSymbolReplacesThePieces) {
    Pedale* first = Line(3, 4);
    Pedale* second = Line(1, 1);
    EXPECT_EQ(Laid(first, 0).size(), 2u);
    EXPECT_EQ(Laid(second, 0).size(), 1u);
    EXPECT_EQ(Pedale::ClassPieces().Count(), 1u);
}

// Each piece is drawn in its system's frame under the piece's clip; the
// figure is drawn whole in both, so the second system continues the first.
TEST_F(SpannerFrameTest, EachPieceDrawsTheWholeFigureInItsSystemsFrame) {
    Line(3, 4);
    port.Clear();
    marks.back()->Draw(&port, PageAt(0), false);
    const std::vector<PortCall> origins = port.CallsNamed("SetOrigin");
    ASSERT_EQ(origins.size(), 4u);
    for (int piece = 0; piece < 2; ++piece) {
        const System* system = SystemOf(3 + piece);
        EXPECT_EQ(origins[2 * piece].args,
                  (std::vector<long long>{system->GetLeft() - ScoreBuilder::kLeftMargin, -system->GetTop()}));
        EXPECT_EQ(origins[2 * piece + 1].args, (std::vector<long long>{0, 0}));
    }
    const std::vector<PortCall> lines = port.CallsNamed("DrawLine");
    ASSERT_EQ(lines.size(), 6u);
    const int32_t p = RunningX(3, 200), q = RunningX(4, 800), y = StaffY(kY), s = kLineSpace;
    const std::vector<std::vector<long long>> figure = {
        {p, y - 2 * s, p, y}, {p, y, q, y - 2 * s}, {q, y - 2 * s, q, y}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].args, figure[i % 3]) << i;
    EXPECT_EQ(port.CallsNamed("SetClip").size(), 4u);
}

// On the page after a page break the line is drawn once more, in the frame
// of that page's first system.
TEST_F(SpannerFrameTest, APieceOnTheNextPageIsDrawnInThatPagesFirstSystem) {
    Line(7, 8);
    for (int page : {0, 1}) {
        port.Clear();
        marks[page]->Draw(&port, PageAt(page), false);
        const System* system = SystemOf(7 + page);
        const std::vector<PortCall> origins = port.CallsNamed("SetOrigin");
        ASSERT_EQ(origins.size(), 2u) << page;
        EXPECT_EQ(origins[0].args,
                  (std::vector<long long>{system->GetLeft() - ScoreBuilder::kLeftMargin, -system->GetTop()}));
        EXPECT_EQ(port.CallsNamed("DrawLine").size(), 3u) << page;
    }
}

// A pedal line that is just made has both points together: its three strokes
// make one vertical stroke up two line spaces.
TEST_F(SpannerFrameTest, ANewPedalLineDrawsOneStroke) {
    auto* line = new Pedale(500, kY, 500, kY);
    marks = Anchor<MarkPedale, PedaleMarkPedaleRel>(line, 1, 1);
    port.Clear();
    marks[0]->Draw(&port, PageAt(0), false);
    const long long x = RunningX(1, 500), y = StaffY(kY), up = y - 2 * kLineSpace;
    std::vector<std::vector<long long>> drawn;
    for (const PortCall& call : port.CallsNamed("DrawLine"))
        drawn.push_back(call.args);
    EXPECT_EQ(drawn, (std::vector<std::vector<long long>>{{x, up, x, y}, {x, y, x, up}, {x, up, x, y}}));
}

// A staff without line space or a measure without usable width (a damaged
// file) places nothing: no piece, no stroke.
TEST_F(SpannerFrameTest, NothingIsPlacedWithoutLineSpaceOrUsableWidth) {
    for (int damage : {0, 1}) {
        Line(1, 2);
        if (damage == 0) score->StaffAt(0, 0)->SetLineSpace(1);
        if (damage == 1) MeasureAt(2)->SetRight(MeasureAt(2)->GetLeft() + Header(2));
        port.Clear();
        marks[0]->Draw(&port, PageAt(0), false);
        EXPECT_TRUE(port.CallsNamed("DrawLine").empty()) << damage;
        EXPECT_TRUE(Laid(static_cast<Pedale*>(marks[0]->GetSpanner()), 0).empty()) << damage;
        score->StaffAt(0, 0)->SetLineSpace(kLineSpace);
    }
}

// A start point stored beyond the end of its system (a drag past the bar
// line, or a file) leaves the first system's piece empty: it keeps its place
// in the list, so that the next piece is still drawn in the next system's frame.
TEST_F(SpannerFrameTest, AnEmptyPieceKeepsTheNextPieceInItsOwnSystem) {
    Pedale* line = Line(3, 4, 5000);
    const std::vector<Rect> pieces = Laid(line, 0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0].EmptyRect());
    EXPECT_EQ(pieces[1], Piece(4, LeftOf(4), EndEdge(4)));

    port.Clear();
    marks[0]->Draw(&port, PageAt(0), false);
    const std::vector<PortCall> origins = port.CallsNamed("SetOrigin");
    ASSERT_EQ(origins.size(), 2u);
    const System* system = SystemOf(4);
    EXPECT_EQ(origins[0].args,
              (std::vector<long long>{system->GetLeft() - ScoreBuilder::kLeftMargin, -system->GetTop()}));

    RectList rects;
    marks[0]->AddBoundsToRegion(&port, PageAt(0), rects, nullptr);
    EXPECT_EQ(rects, (RectList{pieces[1]}));
}

TEST_F(SpannerFrameTest, NothingIsDrawnOnAPageTheSymbolDoesNotReach) {
    Line(1, 2);
    port.Clear();
    marks[0]->Draw(&port, PageAt(1), false);
    EXPECT_TRUE(port.CallsNamed("DrawLine").empty());
}

// The bounds are the pieces; they cover the strokes (ends at the end point
// moved below the start too), and only strictly inside is a hit.
TEST_F(SpannerFrameTest, BoundsAreThePiecesAndCoverTheStrokes) {
    Pedale* line = Line(3, 4);
    line->SetEndOffset(Point{800, kY + 3000});
    RectList rects;
    marks[1]->AddBoundsToRegion(&port, PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 2u);
    const int32_t bottom = PageY(4, StaffY(kY + 3000) + kLineSpace);
    EXPECT_EQ(rects[1].bottom, bottom);
    EXPECT_EQ(rects[1].top, PageY(4, StaffY(kY) - 2 * kLineSpace));
    const Rect& r = rects[0];
    const struct {
        int32_t h, v;
        bool hit;
    } points[] = {{(r.left + r.right) / 2, (r.top + r.bottom) / 2, true},
                  {r.left, (r.top + r.bottom) / 2, false},
                  {r.right, (r.top + r.bottom) / 2, false},
                  {(r.left + r.right) / 2, r.top, false},
                  {(r.left + r.right) / 2, r.bottom, false},
                  {r.left + 1, r.top + 1, true}};
    for (const auto& p : points)
        EXPECT_EQ(marks[0]->HitTest(&port, PageAt(0), p.h, p.v), p.hit) << p.h << "," << p.v;
}

// An anchor has no glyph or place of its own, yet answers them, so that the
// measure staff's ordered insertion can read it.
TEST_F(SpannerFrameTest, AnchorsAnswerTheGlyphOffsetAndScaleSlots) {
    Line(1, 1);
    MarkPedale* mark = marks[0];
    Point offset{7, 7};
    mark->GetOffset(offset);
    EXPECT_EQ(mark->GetGlyph(), nullptr);
    EXPECT_EQ(offset, (Point{0, 0}));
    EXPECT_EQ(mark->GetScale(), 100);
    EXPECT_TRUE(mark->IntersectsRegion(&port, PageAt(0), nullptr));
    auto* dynamics = new Dinamiche(nullptr, 300, -2000);
    MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(1), dynamics);
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(dynamics), Cell(1));
}

TEST_F(SpannerFrameTest, ClosingEmptiesThePieceListsAndFreesTheirRectangles) {
    Pedale* line = Line(3, 4);
    Laid(line, 0);
    const Rect* piece = &Pedale::ClassPieces().At(0);
    ASSERT_TRUE(DebugMemory::Global()->Contains(piece));
    SpannerSegments::ClearAll();
    EXPECT_EQ(Pedale::ClassPieces().Count(), 0u);
    EXPECT_FALSE(DebugMemory::Global()->Contains(piece));
}

TEST_F(SpannerFrameTest, AScoreOfPedalLinesIsSavedAndReloadedByteForByte) {
    Line(3, 4)->SetEndOffset(Point{650, 4200});
    Line(9, 9, 100, 900);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

// A line one of whose anchors lies in no measure staff (a damaged file)
// cannot be laid out: the document is refused.
class SpannerAnchorLoadTest : public SpannerFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpannerAnchorLoadTest, ADocumentWithAnAnchorCutLooseIsRefused) {
    Line(3, 5);
    if (GetParam()) MeasureStaffMeasStaffSymRel::Unlink(marks[2]);
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_EQ(static_cast<Document*>(Pool().RootDocument())->IsLoadable(), !GetParam());
}
INSTANTIATE_TEST_SUITE_P(Damage, SpannerAnchorLoadTest, ::testing::Bool());

TEST_F(SpannerFrameTest, AClonedLineHasTheSamePointsAndNoAnchors) {
    Pedale* line = Line(3, 4, 150, 850);
    Pedale* copy = line->Clone();
    EXPECT_EQ(copy->GetOffset(), line->GetOffset());
    EXPECT_EQ(copy->GetEndOffset(), line->GetEndOffset());
    EXPECT_TRUE(SpannerAnchors<PedaleMarkPedaleRel>::All(copy).empty());
}

TEST_F(SpannerFrameTest, AnAnchorWithoutItsLineEndsTheProcessWhenDrawn) {
    auto* mark = new MarkPedale();
    MeasureStaffMeasStaffSymRel::Link(Cell(1), mark);
    EXPECT_DEATH(mark->Draw(&port, PageAt(0), false), "ott");
}

} // namespace
