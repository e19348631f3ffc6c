// Slurs: their records, points put in score order, one piece inside a
// measure and two across a system break, the curve on screen and the filled
// crescent in print, bounds that cover the ink, eraser-only hits, extraction,
// the removal of shown handles when a slur, tie or tuplet goes, and a score
// of slurs saved and reloaded byte for byte.
#include "model/marks/Slur.h"
#include "SpannerScore.h"
#include "model/marks/CursorModeQuery.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "support/PersistentFrameChecks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace DrawContextGeometry;

struct SlurPoint {
    int measure;
    int32_t x, y;
};

class SlurTest : public SpannerScore {
protected:
    void TearDown() override {
        CursorModeQuery::Install(nullptr);
        ShownHandles::Install({});
        gScoreSymbols.extractionFlags[ExtractionPref::kSlurFlag] = 1;
        SpannerSegments::ClearAll();
        SpannerScore::TearDown();
    }
    MeasureStaff* Cell(int measure) const { return score->MeasureStaffAt(MeasureAt(measure), 0); }
    // A slur on the violin with an anchor in every measure from the first point's to the last's, as the slur
    // tool makes it.
    Slur* MakeSlur(std::array<SlurPoint, 4> p) {
        auto* slur =
            new Slur(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Cell(p[0].measure),
                     Cell(p[1].measure), Cell(p[2].measure), Cell(p[3].measure), 10);
        int first = p[0].measure, last = p[0].measure;
        for (const SlurPoint& point : p) {
            first = std::min(first, point.measure);
            last = std::max(last, point.measure);
        }
        for (int m = first; m <= last; ++m) {
            auto* mark = new MarkSlur();
            MeasureStaffMeasStaffSymRel::Link(Cell(m), mark);
            SlurMarkSlurRel::Link(slur, mark);
        }
        return slur;
    }
    RectList Bounds(Slur* slur) {
        RectList rects;
        slur->FirstMark()->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
        return rects;
    }
    // Page x of a stored x in a measure of the violin.
    int32_t PageX(int measure, int32_t x) {
        Spanner::Place place;
        EXPECT_TRUE(Spanner::RunningPlace(&port, MeasureAt(measure), score->StaffAt(measure / 2, 0),
                                          kLineSpace, x, 0, place));
        return place.x - SystemLeft(SystemOf(measure)) + PageLeftMargin(ThePage());
    }
};

TEST_F(SlurTest, Records) {
    ExpectRecord({Slur::Record,
                  "Slur",
                  72,
                  91,
                  {4, 12, 16, 20, 24},
                  {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28),
                   Word32(32), Word32(36), Word32(40), Word32(44), Word32(48), Word32(52), Word32(56),
                   Word32(60), Word32(64), Word32(68)},
                  {0}});
    ExpectRecord({MarkSlur::Record,
                  "MarkSlur",
                  32,
                  90,
                  {4, 8, 20, 24},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
                  {0}});
}

// Above and below the notes inside one measure: one piece exactly from point 0 to point 3, the curve through
// the four points.
TEST_F(SlurTest, ASlurInsideAMeasureHasOnePieceFromItsFirstPointToItsLast) {
    struct Case {
        std::array<SlurPoint, 4> points;
        bool above;
    };
    const Case cases[] = {
        {{{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}}, true},
        {{{{1, 100, 4500}, {1, 300, 5500}, {1, 700, 5500}, {1, 900, 4500}}}, false},
        // Given out of order: the next layout sorts them, anchors with them.
        {{{{0, 900, 4500}, {0, 700, 5500}, {0, 100, 4500}, {0, 300, 5500}}}, false},
    };
    for (const Case& c : cases) {
        Slur* slur = MakeSlur(c.points);
        const RectList rects = Bounds(slur);
        ASSERT_EQ(rects.size(), 1u);
        const int measure = c.points[0].measure;
        EXPECT_EQ(rects[0].left, PageX(measure, 100));
        EXPECT_EQ(rects[0].right, PageX(measure, 900));
        EXPECT_EQ(slur->GetOffset0(), (Point{100, c.above ? -500 : 4500}));
        EXPECT_EQ(slur->GetOffset3().h, 900);
        EXPECT_EQ(slur->GetTop(), c.above ? -150 : 450);
        EXPECT_EQ(slur->GetBottom(), c.above ? -50 : 550);
        port.Forget();
        slur->FirstMark()->Draw(&port, ThePage(), false);
        ASSERT_EQ(port.curves.size(), 1u);
        const auto& curve = port.curves[0].points;
        EXPECT_EQ(curve[3] < curve[1], c.above);
        EXPECT_EQ(curve[1], slur->GetOffset0().v * kLineSpace / 1000);
    }
}

// The extent a layout takes is stored in the slur only inside an edit step
// that has changed the document, with an undo copy: a drawing outside a step
// (the first draw of an opened document), or in a step that has changed
// nothing yet (a refused click), leaves the bytes a save writes as they were.
TEST_F(SlurTest, TheExtentIsStoredOnlyInsideAnEditStep) {
    constexpr size_t kStoredTop = 28, kStoredBottom = 32;
    auto stored = [](Slur* slur) {
        int32_t top = 0, bottom = 0;
        std::memcpy(&top, reinterpret_cast<const char*>(slur) + kStoredTop, sizeof top);
        std::memcpy(&bottom, reinterpret_cast<const char*>(slur) + kStoredBottom, sizeof bottom);
        return std::vector<int32_t>{top, bottom};
    };
    Slur* slur = MakeSlur({{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}});
    const RectList outside = Bounds(slur);
    port.Forget();
    slur->FirstMark()->Draw(&port, ThePage(), false);
    EXPECT_EQ(stored(slur), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(slur->GetTop(), -150); // the layout reads the extent of the points as they are
    EXPECT_EQ(slur->GetBottom(), -50);

    InStep([&] { EXPECT_EQ(Bounds(slur), outside); });
    EXPECT_EQ(stored(slur), (std::vector<int32_t>{0, 0}));

    InStep([&] {
        Manager().CurrentPool()->StartPendingStep();
        EXPECT_EQ(Bounds(slur), outside);
    });
    EXPECT_EQ(stored(slur), (std::vector<int32_t>{-150, -50}));
    Manager().Undo();
    EXPECT_EQ(stored(slur), (std::vector<int32_t>{0, 0}));
}

TEST_F(SlurTest, ASlurAcrossASystemBreakIsAWholeHalfInEachSystemsPiece) {
    Slur* slur = MakeSlur({{{1, 500, -500}, {1, 900, -1500}, {2, 100, -1500}, {2, 500, -500}}});
    EXPECT_EQ(slur->FirstMark()->GetSpanner(), slur);
    const RectList rects = Bounds(slur);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].left, PageX(1, 500));
    EXPECT_EQ(rects[0].right, MeasureAt(1)->GetRight() - SystemLeft(SystemOf(1)) + PageLeftMargin(ThePage()));
    EXPECT_EQ(rects[1].left, MeasureAt(2)->GetLeft() - SystemLeft(SystemOf(2)) + PageLeftMargin(ThePage()));
    EXPECT_EQ(rects[1].right, PageX(2, 500));
    EXPECT_EQ(rects[1].top - rects[0].top, SystemTop(SystemOf(2)) - SystemTop(SystemOf(1)));
    port.Forget();
    slur->LastMark()->Draw(&port, ThePage(), false);
    ASSERT_EQ(port.curves.size(), 2u);
    // The first half from the first point back to its height at its staff's
    // end, the second from the start of the next staff (no clef or key here)
    // to the last point, each arched as the user's inner points are.
    const auto& leaving = port.curves[0].points;
    const auto& reaching = port.curves[1].points;
    EXPECT_EQ(leaving[6], MeasureAt(1)->GetRight() - gNoteSymbols.tieHorizontalOffset);
    EXPECT_EQ(leaving[7], leaving[1]) << "back at its height";
    EXPECT_EQ(reaching[0], MeasureAt(2)->GetLeft());
    EXPECT_EQ(reaching[1], reaching[7]);
    EXPECT_EQ(leaving[3] - leaving[1], -kLineSpace) << "the user's arch, a line space";
    EXPECT_EQ(reaching[3] - reaching[1], -kLineSpace);
    EXPECT_EQ(port.curves[0].origin.v, -SystemTop(SystemOf(1)));
    EXPECT_EQ(port.curves[1].origin.v, -SystemTop(SystemOf(2)));
}

TEST_F(SlurTest, PrintedSlursAreFilledCrescentsScreenSlursOneCurveAndTheBoundsCoverTheInk) {
    const std::array<SlurPoint, 4> shapes[] = {
        {{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}},
        {{{1, 500, 4500}, {1, 900, 5500}, {2, 100, 5500}, {2, 500, 4500}}},
    };
    for (const auto& shape : shapes) {
        Slur* slur = MakeSlur(shape);
        for (bool printing : {false, true}) {
            port.Forget();
            surface.Clear();
            slur->FirstMark()->Draw(&port, ThePage(), printing);
            EXPECT_GT(surface.InkCount(), 0);
            EXPECT_TRUE(InkInside(Bounds(slur))) << printing;
            if (!printing) {
                EXPECT_FALSE(port.curves.empty());
                EXPECT_TRUE(port.fills.empty());
                continue;
            }
            ASSERT_FALSE(port.fills.empty());
            const auto& upper = port.fills[0][0].points;
            const auto& lower = port.fills[0][1].points;
            // Backward from the first curve's end, inner points the thickness (10) lower.
            EXPECT_EQ(lower[0], upper[6]);
            EXPECT_EQ(lower[6], upper[0]);
            EXPECT_EQ(lower[3], upper[5] + 10);
            EXPECT_EQ(lower[5], upper[3] + 10);
        }
    }
}

TEST_F(SlurTest, OnlyTheEraserHitsASlurStrictlyInsideAPiece) {
    Slur* slur = MakeSlur({{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}});
    const Rect piece = Bounds(slur).at(0);
    MarkSlur* anchor = slur->FirstMark();
    const int32_t h = (piece.left + piece.right) / 2, v = (piece.top + piece.bottom) / 2;
    EXPECT_FALSE(anchor->HitTest(&port, ThePage(), h, v));
    CursorModeQuery::Install([] { return CursorModeQuery::kEraserMode; });
    EXPECT_TRUE(anchor->HitTest(&port, ThePage(), h, v));
    EXPECT_FALSE(anchor->HitTest(&port, ThePage(), piece.left, v)) << "an edge is no hit";
    EXPECT_FALSE(anchor->HitTest(&port, ThePage(), h, piece.bottom));
}

TEST_F(SlurTest, ExtractionCopiesAnchorsOnlyWhenSlursAreExtractedAndLeavesTheSourceAlone) {
    Slur* slur = MakeSlur({{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}});
    MarkSlur* anchor = slur->FirstMark();
    const MeasureStaffCrd target(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSlurFlag] = 0;
    EXPECT_EQ(anchor->CloneToDocument(&port, nullptr, target), nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSlurFlag] = 1;
    StaffMeasureSymbol* copy = anchor->CloneToDocument(&port, nullptr, target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(anchor->GetSavedMeasureStaff(), nullptr);
    delete copy;
    Slur* slurCopy = slur->Clone();
    EXPECT_EQ(slurCopy->GetOffset2(), slur->GetOffset2());
    EXPECT_EQ(slurCopy->GetAnchor2(), nullptr);
    delete slurCopy;
}

// A slur, a tie or a tuplet that goes takes the handles the window shows for it along.
TEST_F(SlurTest, DestroyedSymbolsRemoveTheirShownHandlesFirst) {
    static std::vector<const void*> removed;
    removed.clear();
    ShownHandles::Install({[](TieValue* tie) { removed.push_back(tie); },
                           [](Irregular* tuplet) { removed.push_back(tuplet); },
                           [](Slur* slur) { removed.push_back(slur); }});
    Slur* slur = MakeSlur({{{0, 100, -500}, {0, 300, -1500}, {0, 700, -1500}, {0, 900, -500}}});
    for (MarkSlur* mark : SpannerAnchors<SlurMarkSlurRel>::All(slur)) {
        SlurMarkSlurRel::Unlink(mark);
        MeasureStaffMeasStaffSymRel::Unlink(mark);
        delete mark;
    }
    delete slur;
    auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, 0);
    delete tie;
    Irregular* tuplet = Irregular::Create(3, 2);
    delete tuplet;
    EXPECT_EQ(removed, (std::vector<const void*>{slur, tie, tuplet}));
}

TEST_F(SlurTest, AScoreOfSlursIsSavedAndReloadedByteForByte) {
    Slur* slur = MakeSlur({{{0, 900, 4500}, {0, 700, 5500}, {0, 100, 4500}, {0, 300, 5500}}});
    MakeSlur({{{1, 500, -500}, {1, 900, -1500}, {2, 100, -1500}, {2, 500, -500}}});
    slur->FirstMark()->Draw(&port, ThePage(), false); // sorted and measured
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
