// Hairpins: their records, the wedge drawn from the apex to the leg end and
// its mirror, the kind that puts the apex at the first or the last anchor,
// the pieces that hold the lines whichever way the wedge opens, the
// measurements that pointing uses, the region test and the remembered
// measure staff of a cut.
#include "model/marks/Hairpin.h"
#include "SpannerFixture.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/SpannerAnchors.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "port/WRegion.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HairpinTest : public SpannerFixture {
protected:
    Hairpin* Wedge(uint8_t kind, int first, int last, Point apex, Point leg) {
        auto* hairpin = new Hairpin(kind, apex.h, apex.v, leg.h, leg.v);
        marks = Anchor<MarkHairpin, HairpinMarkHairpinRel>(hairpin, first, last);
        return hairpin;
    }
    std::vector<std::vector<long long>> DrawnLines(int page = 0) {
        port.Clear();
        marks.front()->Draw(&port, PageAt(page), false);
        std::vector<std::vector<long long>> lines;
        for (const PortCall& call : port.CallsNamed("DrawLine"))
            lines.push_back(call.args);
        return lines;
    }
    std::vector<Rect> Filed(int page = 0) {
        RectList rects;
        marks.front()->AddBoundsToRegion(&port, PageAt(page), rects, nullptr);
        return rects;
    }

    std::vector<MarkHairpin*> marks;
};

TEST_F(HairpinTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    const RecordCase cases[] = {
        {Hairpin::Record,
         "Hairpin",
         30,
         80,
         {4},
         {Word32(4), Word32(8), Word32(14), Word32(18), Word32(22), Word32(26)},
         {0}},
        {MarkHairpin::Record,
         "MarkHairpin",
         32,
         79,
         {4, 8, 20, 24},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
         {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

// A crescendo opens from its apex at the first anchor; a diminuendo has its
// apex at the last anchor, its leg end measured in the first anchor's measure.
TEST_F(HairpinTest, TheWedgeRunsFromTheApexToTheLegEndAndItsMirror) {
    const struct {
        const char* name;
        uint8_t kind;
        int apexMeasure, legMeasure;
    } cases[] = {{"crescendo", Hairpin::kCrescendo, 1, 2}, {"diminuendo", Hairpin::kDiminuendo, 2, 1}};
    for (const auto& c : cases) {
        Wedge(c.kind, 1, 2, Point{300, 6000}, Point{700, 5500});
        const long long apexX = RunningX(c.apexMeasure, 300), legX = RunningX(c.legMeasure, 700);
        EXPECT_EQ(DrawnLines(),
                  (std::vector<std::vector<long long>>{{apexX, 600, legX, 550}, {apexX, 600, legX, 650}}))
            << c.name;
    }
}

TEST_F(HairpinTest, ANewHairpinHasOnePieceOf200UnitsAroundItsPoint) {
    Wedge(Hairpin::kCrescendo, 1, 1, Point{500, 6000}, Point{500, 6000});
    const int32_t x = PageX(1, RunningX(1, 500)), y = PageY(1, 600);
    EXPECT_EQ(Filed(), (std::vector<Rect>{{x - 100, y - 100, x + 100, y + 100}}));
    EXPECT_EQ(DrawnLines().size(), 2u);
}

// The piece holds the apex and both leg ends also when the leg end lies below
// the apex (a negative opening), so the lines are neither clipped nor left
// outside the filed bounds.
TEST_F(HairpinTest, PiecesHoldTheLinesWhicheverWayTheWedgeOpens) {
    const struct {
        int32_t apexY, legY;
        int32_t top, bottom;
    } cases[] = {{6000, 5500, 450, 750}, {6000, 6500, 450, 750}, {6000, 6000, 500, 700}};
    for (const auto& c : cases) {
        Wedge(Hairpin::kCrescendo, 1, 2, Point{300, c.apexY}, Point{700, c.legY});
        const std::vector<Rect> rects = Filed();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].top, PageY(1, c.top)) << c.legY;
        EXPECT_EQ(rects[0].bottom, PageY(1, c.bottom)) << c.legY;
    }
}

// Over a system break the same wedge is drawn in both systems' frames, each
// clipped to its piece, so the second continues the first.
TEST_F(HairpinTest, AWedgeOverASystemBreakIsDrawnInBothSystems) {
    Wedge(Hairpin::kCrescendo, 3, 4, Point{500, 6000}, Point{300, 5500});
    const std::vector<std::vector<long long>> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(lines[1], lines[3]);
    const std::vector<Rect> rects = Filed();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].right, PageX(3, MeasureAt(3)->GetRight()));
    EXPECT_EQ(rects[1].left, PageX(4, MeasureAt(4)->GetLeft()));
}

TEST_F(HairpinTest, LengthAndDistanceCountEveryMeasureBetweenTheEndsAs1000) {
    const struct {
        const char* name;
        uint8_t kind;
        int first, last;
        int32_t apexX, legX;
        int32_t length;
        std::vector<int32_t> distances; // to each anchor, first to last
    } cases[] = {
        {"one anchor", Hairpin::kCrescendo, 1, 1, 200, 700, 500, {500}},
        {"crescendo over three", Hairpin::kCrescendo, 1, 3, 200, 700, 2500, {800, 1800, 2500}},
        {"diminuendo over three", Hairpin::kDiminuendo, 1, 3, 700, 200, 2500, {2500, 1700, 700}},
    };
    for (const auto& c : cases) {
        Hairpin* hairpin = Wedge(c.kind, c.first, c.last, Point{c.apexX, 6000}, Point{c.legX, 5500});
        EXPECT_EQ(hairpin->GetLength(), c.length) << c.name;
        std::vector<int32_t> distances;
        for (MarkHairpin* mark : marks)
            distances.push_back(hairpin->GetDistanceToMark(mark));
        EXPECT_EQ(distances, c.distances) << c.name;
        EXPECT_EQ(hairpin->GetOpening(), 1000) << c.name;
    }
}

TEST_F(HairpinTest, TheRegionTestMeetsThePieces) {
    Wedge(Hairpin::kCrescendo, 1, 1, Point{500, 6000}, Point{500, 6000});
    const int32_t x = PageX(1, RunningX(1, 500)), y = PageY(1, 600);
    const struct {
        Rect area;
        bool meets;
    } cases[] = {{{x - 10, y - 10, x + 10, y + 10}, true}, {{x + 200, y, x + 300, y + 50}, false}};
    for (const auto& c : cases) {
        WRegion* region = port.NewRegion();
        Point topLeft{c.area.left, c.area.top}, bottomRight{c.area.right, c.area.bottom};
        port.RectRegion(region, &topLeft, &bottomRight);
        EXPECT_EQ(marks[0]->IntersectsRegion(&port, PageAt(0), region), c.meets);
        delete region;
    }
}

TEST_F(HairpinTest, ClonesAndTheRememberedMeasureStaff) {
    Hairpin* hairpin = Wedge(Hairpin::kDiminuendo, 1, 2, Point{300, 6000}, Point{700, 5500});
    Hairpin* copy = hairpin->Clone();
    EXPECT_EQ(copy->GetKind(), Hairpin::kDiminuendo);
    EXPECT_EQ(copy->GetOffset(), hairpin->GetOffset());
    EXPECT_EQ(copy->GetEndOffset(), hairpin->GetEndOffset());
    EXPECT_EQ(SpannerAnchors<HairpinMarkHairpinRel>::All(copy).size(), 0u);
    MarkHairpin* mark = marks[0];
    EXPECT_EQ(mark->GetSavedMeasureStaff(), nullptr);
    mark->SetSavedMeasureStaff(Cell(1));
    EXPECT_EQ(mark->GetSavedMeasureStaff(), Cell(1));
    MarkHairpin* markCopy = mark->Clone();
    EXPECT_EQ(markCopy->GetSavedMeasureStaff(), nullptr);
    EXPECT_EQ(HairpinMarkHairpinRel::GetHairpin(markCopy), nullptr);
}

TEST_F(HairpinTest, AScoreOfHairpinsIsSavedAndReloadedByteForByte) {
    Wedge(Hairpin::kCrescendo, 3, 4, Point{500, 6000}, Point{300, 5500});
    Wedge(Hairpin::kDiminuendo, 9, 9, Point{800, 5000}, Point{100, 4500});
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
