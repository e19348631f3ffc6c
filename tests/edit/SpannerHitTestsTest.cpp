// The hit tests of spanning marks, beams and slurs on a built score: the
// bands of the mark finders with their ends included, the strict bounds of the
// beam's line, the inclusive box around a slur's start point, and the misses
// where a measure has no usable width.
#include "edit/SpannerHitTests.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/notes/Beam.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

class SpannerHitTestsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(2);
    }

    Measure* At(int measure) const { return score->MeasuresOf(measure / 2).at(measure % 2); }
    MeasureStaff* Cell(int measure) const { return score->MeasureStaffAt(At(measure), 0); }
    MeasureStaffCrd Crd() const {
        return MeasureStaffCrd(score->GetDocument(), nullptr, score->PageAt(0), nullptr, nullptr, nullptr,
                               nullptr);
    }
    // The page y at the height d (thousandths of the line space) below the
    // violin staff's top line in the first system.
    int32_t Y(int32_t d) const {
        return score->SystemAt(0, 0)->GetTop() + score->StaffAt(0, 0)->GetTop() +
               d * ScoreBuilder::kLineSpace / 1000;
    }
    template <class Rel, class Mark, class Symbol>
    void Anchor(Symbol* symbol, std::initializer_list<int> measures) {
        for (int m : measures) {
            auto* anchor = new Mark();
            MeasureStaffMeasStaffSymRel::Link(Cell(m), anchor);
            Rel::Link(symbol, anchor);
        }
    }

    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

} // namespace

TEST_F(SpannerHitTestsTest, AHairpinsBandsFollowItsOpeningAtEachAnchor) {
    // Opening 3000 over a length of 1400: half openings 750 at the first
    // anchor (700 from the apex) and 1500 at the second (1400).
    auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5000);
    Anchor<HairpinMarkHairpinRel, MarkHairpin>(hairpin, {0, 1});
    struct Case {
        int32_t d;
        int measure; // of the anchor found, −1 for a miss
    };
    // A point stands for the device pixel whose top it is: the pixel reaches
    // 20 page units (200 thousandths) below it, so a band is met from 200
    // above its upper edge.
    for (const Case c :
         {Case{6500, 0}, Case{5750, 0}, Case{7250, 0}, Case{7260, 1}, Case{5550, 0}, Case{5540, 1},
          Case{8000, 1}, Case{5000, 1}, Case{4800, 1}, Case{8010, -1}, Case{4790, -1}}) {
        SCOPED_TRACE(c.d);
        MeasureStaffCrd crd = Crd();
        // The point's x plays no part: far to the right of both anchors.
        Hairpin* found = FindHairpinMarkAt(&port, crd, hairpin, 11000, Y(c.d));
        if (c.measure < 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(crd.GetMeasure(), nullptr);
            continue;
        }
        EXPECT_EQ(found, hairpin);
        EXPECT_EQ(crd.GetMeasure(), At(c.measure));
        EXPECT_EQ(crd.GetMeasureStaff(), Cell(c.measure));
        EXPECT_EQ(crd.GetSystem(), score->SystemAt(0, 0));
    }

    // A hairpin without length has a band of one value (and the pixel's reach).
    auto* flat = new Hairpin(Hairpin::kCrescendo, 500, 6500, 500, 5000);
    Anchor<HairpinMarkHairpinRel, MarkHairpin>(flat, {0});
    MeasureStaffCrd crd = Crd();
    EXPECT_EQ(FindHairpinMarkAt(&port, crd, flat, 0, Y(6500)), flat);
    EXPECT_EQ(FindHairpinMarkAt(&port, crd, flat, 0, Y(6300)), flat);
    EXPECT_EQ(FindHairpinMarkAt(&port, crd, flat, 0, Y(6510)), nullptr);
    EXPECT_EQ(FindHairpinMarkAt(&port, crd, flat, 0, Y(6290)), nullptr);
}

TEST_F(SpannerHitTestsTest, PedalAndOctaveLinesAreFoundAboveTheirLines) {
    auto* pedale = new Pedale(200, 3000, 900, 3000);
    Anchor<PedaleMarkPedaleRel, MarkPedale>(pedale, {1});
    for (int32_t d : {1000, 2000, 3000}) {
        MeasureStaffCrd crd = Crd();
        EXPECT_EQ(FindPedaleMarkAt(&port, crd, pedale, 0, Y(d)), pedale) << d;
        EXPECT_EQ(crd.GetMeasure(), At(1));
    }
    for (int32_t d : {990, 3010}) {
        MeasureStaffCrd crd = Crd();
        EXPECT_EQ(FindPedaleMarkAt(&port, crd, pedale, 0, Y(d)), nullptr) << d;
    }

    FontSymbol* glyph = AcquireFontSymbol(&port, score->GetDocument(), "_8vaSu_");
    auto* ottava = new Ottava(glyph, Ottava::kOttavaAlta, 100, -2000, 800, -2000);
    Anchor<OttavaMarkOttavaRel, MarkOttava>(ottava, {0});
    Rect bounds{};
    glyph->GetBounds(bounds, &port, ScoreBuilder::kLineSpace, 100);
    const int32_t height = (bounds.bottom - bounds.top) * 1000 / ScoreBuilder::kLineSpace;
    ASSERT_GT(height, 100);
    // The lowest step of ten thousandths inside the band, and the one above it.
    const int32_t top = -2000 - height;
    const int32_t inside = top % 10 == 0 ? top : top - top % 10;
    MeasureStaffCrd crd = Crd();
    EXPECT_EQ(FindOttavaMarkAt(&port, crd, ottava, 0, Y(-2000)), ottava);
    EXPECT_EQ(FindOttavaMarkAt(&port, crd, ottava, 0, Y(inside)), ottava);
    EXPECT_EQ(FindOttavaMarkAt(&port, crd, ottava, 0, Y(inside - 10)), nullptr);
    EXPECT_EQ(FindOttavaMarkAt(&port, crd, ottava, 0, Y(-1990)), nullptr);
}

TEST_F(SpannerHitTestsTest, ASlurIsHitInTheBoxAroundItsStartPoint) {
    auto* slur = new Slur(300, -500, 400, -900, 600, -900, 800, -500, Cell(0), Cell(0), Cell(0), Cell(0), 10);
    Anchor<SlurMarkSlurRel, MarkSlur>(slur, {0});
    Measure* measure = At(0);
    System* system = score->SystemAt(0, 0);
    const int32_t header = MeasureHeaderWidth(&port, measure, ScoreBuilder::kLineSpace);
    const int32_t width = measure->GetWidth() - header;
    ASSERT_GT(width, 0);
    // The page x of a position in thousandths of the usable width.
    auto x = [&](int32_t position) {
        return score->PageAt(0)->GetLeftMargin() - system->GetLeft() + measure->GetLeft() + header +
               (position * width + 999) / 1000;
    };
    const SystemCrd crd(score->GetDocument(), score->PageAt(0), nullptr);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-500)), slur);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-900)), slur);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-100)), slur);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-910)), nullptr);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-90)), nullptr);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(210), Y(-500)), slur);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(180), Y(-500)), nullptr);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(420), Y(-500)), nullptr);

    // A measure that its header fills has no positions: never a hit.
    measure->SetRight(measure->GetLeft() + header);
    EXPECT_EQ(HitSlurStart(&port, crd, slur, x(300), Y(-500)), nullptr);
}

TEST_F(SpannerHitTestsTest, ABeamIsHitStrictlyInsideItsLineAndThickness) {
    ChordSpec first;
    first.x = 200;
    first.value = 8;
    first.steps = {3};
    ChordSpec second = first;
    second.x = 700;
    second.steps = {7};
    ChordSymbol* a = score->Chord(&port, At(1), first);
    ChordSymbol* b = score->Chord(&port, At(1), second);
    Beam* beam = score->BeamOver(&port, {a->FirstStem(), b->FirstStem()}, BeamSpec{});
    ASSERT_NE(beam, nullptr);

    Measure* measure = At(1);
    System* system = score->SystemAt(0, 0);
    const int32_t lineSpace = ScoreBuilder::kLineSpace;
    const int32_t header = MeasureHeaderWidth(&port, measure, lineSpace);
    const int32_t width = measure->GetWidth() - header;
    const int32_t left = measure->GetLeft() - system->GetLeft();
    const Point start = beam->GetStartPoint(&port);
    const Point end = beam->GetEndPoint(&port);
    const int32_t x1 = width * start.h / 1000 + header + left;
    const int32_t x2 = width * end.h / 1000 + header + left;
    ASSERT_LT(x1 + 2, x2);
    const int32_t margin = score->PageAt(0)->GetLeftMargin();
    const int32_t xr = (x1 + x2) / 2;
    const float slope = static_cast<float>(end.v - start.v) / static_cast<float>(x2 - x1);
    const int32_t line = static_cast<int32_t>((xr - x1) * slope + start.v);
    const int32_t tolerance = lineSpace * Beam::GetBeamThickness() / 100;
    ASSERT_GT(tolerance, 1);

    struct Case {
        int32_t xr;
        int32_t yr;
        bool hit;
    };
    for (const Case c :
         {Case{xr, line, true}, Case{xr, line + tolerance - 1, true}, Case{xr, line - tolerance + 1, true},
          Case{xr, line + tolerance, false}, Case{xr, line - tolerance, false}, Case{x1, start.v, false},
          Case{x2, end.v, false}, Case{x1 + 1, start.v, true}}) {
        SCOPED_TRACE(testing::Message() << c.xr << " " << c.yr);
        MeasureCrd crd(score->GetDocument(), score->PageAt(0), nullptr, nullptr);
        Beam* found = FindBeamAt(&port, crd, beam, c.xr + margin, c.yr + system->GetTop());
        EXPECT_EQ(found, c.hit ? beam : nullptr);
        if (c.hit) {
            EXPECT_EQ(crd.GetMeasure(), measure);
        }
    }
}
