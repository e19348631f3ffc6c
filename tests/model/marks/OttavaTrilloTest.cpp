// Octave and trill lines: their records, the sign with its dashed line and
// hook or its row of waves, the cases in which the line is left out, the
// pieces, the copies for part extraction and the glyphs they hold.
#include "SpannerFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Trillo.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OttavaTrilloTest : public SpannerFixture {
protected:
    // Glyphs of about the music font's size: boxes of 400 by 200 characters'
    // units, so that a few stored thousandths move an end by less than a step.
    void SetUp() override {
        port.charBounds = Rect{0, -200, 400, 0};
        SpannerFixture::SetUp();
    }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, Doc(), name); }
    Rect Box(FontSymbol* glyph) {
        Rect box;
        glyph->GetBounds(box, &port, kLineSpace, 100);
        return box;
    }
    Ottava* Octave(uint8_t kind, int first, int last, Point start, Point end) {
        const char* name = Ottava::GlyphNameOfKind(kind);
        auto* line = new Ottava(Glyph(name ? name : "_8vaSu_"), kind, start.h, start.v, end.h, end.v);
        ottavaMarks = Anchor<MarkOttava, OttavaMarkOttavaRel>(line, first, last);
        return line;
    }
    Trillo* Trill(int first, int last, Point start, Point end) {
        auto* line =
            new Trillo(Glyph(Trillo::kSignName), Glyph(Trillo::kWaveName), start.h, start.v, end.h, end.v);
        trilloMarks = Anchor<MarkTrillo, TrilloMarkTrilloRel>(line, first, last);
        return line;
    }
    void DrawFirst(StaffMeasureSymbol* mark) {
        port.Clear();
        mark->Draw(&port, PageAt(0), false);
    }
    std::vector<std::vector<long long>> Args(const char* name) {
        std::vector<std::vector<long long>> args;
        for (const PortCall& call : port.CallsNamed(name))
            args.push_back(call.args);
        return args;
    }

    std::vector<MarkOttava*> ottavaMarks;
    std::vector<MarkTrillo*> trilloMarks;
};

TEST_F(OttavaTrilloTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    const RecordCase cases[] = {
        {Ottava::Record,
         "Ottava",
         34,
         84,
         {4, 8},
         {Word32(4), Word32(8), Word32(12), Word32(18), Word32(22), Word32(26), Word32(30)},
         {0}},
        {MarkOttava::Record,
         "MarkOttava",
         28,
         83,
         {4, 8, 20, 24},
         {Word32(4), Word32(8), Word32(20), Word32(24)},
         {0}},
        {Trillo::Record,
         "Trillo",
         36,
         88,
         {4, 8, 12},
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28), Word32(32)},
         {0}},
        {MarkTrillo::Record,
         "MarkTrillo",
         28,
         87,
         {4, 8, 20, 24},
         {Word32(4), Word32(8), Word32(20), Word32(24)},
         {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

TEST_F(OttavaTrilloTest, KindsFollowTheSignsGlyphName) {
    const struct {
        const char* name;
        uint8_t kind;
    } cases[] = {{"_8vaSu_", 0}, {"_8vaGiu_", 1}, {"_15maSu_", 2}, {"_15maGiu_", 3}, {"_Trillo_", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Ottava::KindOfGlyphName(c.name), c.kind) << c.name;
}

// The dashed line starts at the sign's right edge a quarter of the sign's
// height above the baseline; the hook of one line space turns down for the
// lines above the staff, up for those below.
TEST_F(OttavaTrilloTest, AnOctaveLineDrawsItsSignDashedLineAndHook) {
    const struct {
        uint8_t kind;
        int32_t hook;
    } cases[] = {{Ottava::kOttavaAlta, kLineSpace},
                 {Ottava::kOttavaBassa, -kLineSpace},
                 {Ottava::kQuindicesimaAlta, kLineSpace},
                 {Ottava::kQuindicesimaBassa, -kLineSpace}};
    for (const auto& c : cases) {
        Ottava* line = Octave(c.kind, 1, 2, Point{100, -3000}, Point{900, -3000});
        const Rect box = Box(line->GetSymbol());
        const long long p = RunningX(1, 100), q = RunningX(2, 900), w = box.right - box.left;
        const long long y = StaffY(-3000) - (box.bottom - box.top) / 4;
        DrawFirst(ottavaMarks[0]);
        EXPECT_EQ(port.CallsNamed("DrawChar").size(), 1u);
        EXPECT_EQ(Args("DrawDashedLine"), (std::vector<std::vector<long long>>{{p + w, y, q, y, 60, 60}}));
        EXPECT_EQ(Args("DrawLine"), (std::vector<std::vector<long long>>{{q, y, q, y + c.hook}}));
    }
}

// The port draws a dashed line only level from left to right: an end at or
// left of the sign's edge, or above or below the start, leaves it out (an
// upward line at the sign's edge would stop the port), the hook stays.
TEST_F(OttavaTrilloTest, TheDashedLineIsLeftOutWhenItWouldNotRunLevelToTheRight) {
    Ottava* probe = Octave(Ottava::kOttavaAlta, 1, 1, Point{100, -3000}, Point{100, -3000});
    const int32_t w = Box(probe->GetSymbol()).right - Box(probe->GetSymbol()).left;
    // The last stored x at or left of the sign's right edge.
    int32_t edge = 100;
    while (RunningX(1, edge + 1) <= RunningX(1, 100) + w)
        ++edge;
    const struct {
        const char* name;
        Point end;
    } cases[] = {{"at the start", {100, -3000}},
                 {"at the sign's edge", {edge, -3000}},
                 {"at the sign's edge and higher", {edge, -5000}},
                 {"left of the start and higher", {50, -5000}},
                 {"beyond the sign and lower", {900, -2000}}};
    for (const auto& c : cases) {
        Octave(Ottava::kOttavaAlta, 1, 1, Point{100, -3000}, c.end);
        DrawFirst(ottavaMarks[0]);
        EXPECT_TRUE(port.CallsNamed("DrawDashedLine").empty()) << c.name;
        EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u) << c.name;
    }
    Octave(7, 1, 1, Point{100, -3000}, Point{900, -3000});
    DrawFirst(ottavaMarks[0]);
    EXPECT_TRUE(port.CallsNamed("DrawLine").empty());
    EXPECT_EQ(port.CallsNamed("DrawChar").size(), 1u);
}

// The piece reaches a line space beyond the sign at both points' heights, so
// a hook moved down stays inside.
TEST_F(OttavaTrilloTest, AnOctavePieceHoldsTheSignAndTheHookAtBothHeights) {
    Ottava* line = Octave(Ottava::kOttavaAlta, 1, 1, Point{100, -3000}, Point{900, 2000});
    const Rect box = Box(line->GetSymbol());
    RectList rects;
    ottavaMarks[0]->AddBoundsToRegion(&port, PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].top, PageY(1, StaffY(-3000) + box.top - kLineSpace));
    EXPECT_EQ(rects[0].bottom, PageY(1, StaffY(2000) + box.bottom + kLineSpace));
    EXPECT_FALSE(ottavaMarks[0]->IntersectsRegion(&port, PageAt(0), nullptr));
}

TEST_F(OttavaTrilloTest, PartExtractionCopiesOctaveAnchorsOnlyWhenAsked) {
    Octave(Ottava::kOttavaAlta, 1, 1, Point{100, -3000}, Point{900, -3000});
    const MeasureStaffCrd target(Doc(), score->DocStaffAt(0), PageAt(0), SystemOf(1), MeasureAt(1),
                                 score->StaffAt(0, 0), Cell(1));
    for (uint8_t flag : {0, 1}) {
        gScoreSymbols.extractionFlags[ExtractionPref::kOttavaFlag] = flag;
        StaffMeasureSymbol* copy = ottavaMarks[0]->CloneToDocument(&port, Doc(), target);
        EXPECT_EQ(copy != nullptr, flag == 1);
        delete copy;
    }
}

// The signs are the document's: a copy takes one more, the deletion's
// release gives back every glyph the line holds.
TEST_F(OttavaTrilloTest, LinesAcquireAndReleaseTheirGlyphs) {
    Ottava* octave = Octave(Ottava::kOttavaAlta, 1, 1, Point{100, -3000}, Point{900, -3000});
    Trillo* trill = Trill(2, 2, Point{100, -2000}, Point{900, -2000});
    FontSymbol* sign = octave->GetSymbol();
    FontSymbol* trillSign = trill->GetSymbol();
    FontSymbol* wave = trill->GetWave();
    Ottava* octaveCopy = octave->CloneToDocument(&port, Doc());
    Trillo* trillCopy = trill->CloneToDocument(&port, Doc());
    EXPECT_EQ(octaveCopy->GetSymbol(), sign);
    EXPECT_EQ(std::vector<int>({sign->GetRefCount(), trillSign->GetRefCount(), wave->GetRefCount()}),
              std::vector<int>({2, 2, 2}));
    octaveCopy->ReleaseGlyphs(Doc());
    trillCopy->ReleaseGlyphs(Doc());
    EXPECT_EQ(octaveCopy->GetSymbol(), nullptr);
    EXPECT_EQ(trillCopy->GetWave(), nullptr);
    EXPECT_EQ(std::vector<int>({sign->GetRefCount(), trillSign->GetRefCount(), wave->GetRefCount()}),
              std::vector<int>({1, 1, 1}));
    delete octaveCopy;
    delete trillCopy;
}

TEST_F(OttavaTrilloTest, ANewTrillLineDrawsTheSignOnly) {
    Trill(1, 1, Point{300, -2000}, Point{300, -2000});
    DrawFirst(trilloMarks[0]);
    EXPECT_EQ(port.CallsNamed("DrawChar").size(), 1u);
}

// Waves follow the sign one step (three quarters of a wave) apart, as many
// as whole steps fit the room after the sign, but none when the room is one
// step or less; they stay at the start's height wherever the end is moved.
TEST_F(OttavaTrilloTest, WavesFillTheRoomAfterTheSignByWholeSteps) {
    Trillo* probe = Trill(1, 1, Point{100, -2000}, Point{100, -2000});
    const Rect signBox = Box(probe->GetSymbol()), waveBox = Box(probe->GetWave());
    const int32_t sw = signBox.right - signBox.left, step = (waveBox.right - waveBox.left) * 3 / 4;
    ASSERT_GT(step, 0);
    const int32_t start = RunningX(1, 100);
    auto room = [&](int32_t endX) { return RunningX(1, endX) - (start + sw); };
    int32_t oneStep = 100, almostThree = 100;
    while (room(oneStep) < step)
        ++oneStep;
    while (room(almostThree) < 2 * step + step * 8 / 10)
        ++almostThree;
    ASSERT_EQ(room(oneStep), step);
    ASSERT_LT(room(almostThree), 3 * step);
    const struct {
        const char* name;
        Point end;
        size_t waves;
    } cases[] = {{"one step", {oneStep, -2000}, 0},
                 {"almost three steps", {almostThree, -2000}, 2},
                 {"almost three steps, the end moved down", {almostThree, 3000}, 2}};
    for (const auto& c : cases) {
        Trill(1, 1, Point{100, -2000}, c.end);
        DrawFirst(trilloMarks[0]);
        const std::vector<PortCall> chars = port.CallsNamed("DrawChar");
        ASSERT_EQ(chars.size(), 1 + c.waves) << c.name;
        for (size_t i = 1; i < chars.size(); ++i)
            EXPECT_EQ(chars[i].args[1] - chars[1].args[1], static_cast<long long>((i - 1) * step)) << c.name;
        if (c.waves > 0) {
            EXPECT_EQ(chars[1].args[2], chars[0].args[2] - (signBox.bottom - signBox.top) / 4) << c.name;
        }
    }
}

// A wave glyph too narrow to make a step draws no waves and divides by nothing.
TEST_F(OttavaTrilloTest, AWaveWithoutWidthDrawsNoWaves) {
    port.charBounds = Rect{0, -10, 0, 0};
    Trill(1, 2, Point{100, -2000}, Point{900, -2000});
    Trillo* line = static_cast<Trillo*>(trilloMarks[0]->GetSpanner());
    ASSERT_EQ(Box(line->GetWave()).right - Box(line->GetWave()).left, 0);
    DrawFirst(trilloMarks[0]);
    EXPECT_EQ(port.CallsNamed("DrawChar").size(), 1u);
}

TEST_F(OttavaTrilloTest, AScoreOfOctaveAndTrillLinesIsSavedAndReloadedByteForByte) {
    Octave(Ottava::kOttavaBassa, 3, 4, Point{100, 7000}, Point{600, 7000});
    Trill(8, 9, Point{200, -2000}, Point{800, -1500});
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
