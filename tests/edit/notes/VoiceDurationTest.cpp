// How long chords and rests last, how long a measure is by its meter, when a
// voice overfills its measure, and the share of the measure a symbol earns.
#include "edit/notes/VoiceDuration.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Dot.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

class VoiceDurationTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        saved = gPageLayout;
        gPageLayout.meterNoteGap = 0;
        gPageLayout.noteBarlineGap = 0;
        score.emplace().Pages({1}).Preferences().Staves(&port).Measures(2);
        measure = score->MeasuresOf(0).at(0);
    }
    void TearDown() override {
        gPageLayout = saved;
        ScoreFixture::TearDown();
    }

    VoiceSymbol* Chord(uint8_t value, int32_t x = 500, bool grace = false) {
        ChordSpec spec;
        spec.value = value;
        spec.x = x;
        spec.grace = grace;
        return ScoreBuilder::ChordOf(score->Chord(&port, measure, spec));
    }
    // Tuplet marks in order, each naming a tuplet of n grouped notes in the time of m.
    static void Tuplet(VoiceSymbol* symbol, int16_t n, int16_t m) {
        auto* tuplet = New<Irregular>();
        tuplet->_n = n;
        tuplet->_m = m;
        auto* mark = New<MarkIrreg>();
        MarkIrregIrregRel::Link(tuplet, mark);
        VoiceSymbolAttributeRel::Link(symbol, mark);
    }
    static void DotAttribute(VoiceSymbol* symbol, int16_t count) {
        VoiceSymbolAttributeRel::Link(symbol, new Dot(50, count, 0, 0, nullptr));
    }
    Voice* VoiceOne() { return score->VoiceAt(measure, 0); }

    PageLayoutSettings saved;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Measure* measure = nullptr;
};

struct DurationCase {
    uint8_t value;
    std::vector<int16_t> dots;                        // dot attributes in order
    std::vector<std::pair<int16_t, int16_t>> tuplets; // n:m in order
    double duration;
};

TEST_F(VoiceDurationTest, DurationsCountDotsAndTuplets) {
    const DurationCase cases[] = {
        {4, {}, {}, 0.25},
        {4, {}, {{3, 2}}, 2 * 0.25 / 3},               // a triplet quarter
        {2, {1}, {}, 0.75},                            // a dotted half
        {4, {2}, {}, 0.4375},                          // a double-dotted quarter
        {4, {1, 2}, {}, 0.4375},                       // the last dot attribute decides
        {8, {3}, {}, 0.125 * 1.875},                   // three dots
        {11, {}, {}, 2.0},                             // the double whole lasts two wholes
        {8, {}, {{3, 2}, {5, 4}}, 0.125 * 2 * 4 / 15}, // nested tuplets multiply
        {4, {}, {{0, 2}}, 0.25},                       // a damaged tuplet counts 1:1
        {4, {-1}, {}, 0.25},                           // a negative dot count adds nothing
    };
    for (const DurationCase& c : cases) {
        VoiceSymbol* chord = Chord(c.value);
        for (auto [n, m] : c.tuplets)
            Tuplet(chord, n, m);
        for (int16_t dots : c.dots)
            DotAttribute(chord, dots);
        EXPECT_NEAR(SymbolDuration(chord), c.duration, 1e-9) << int(c.value);
    }
}

TEST_F(VoiceDurationTest, ThreeTripletQuartersFillAHalf) {
    double total = 0.0;
    for (int32_t x : {100, 200, 300})
        Tuplet(Chord(4, x), 3, 2);
    measure->SetBeats(2);
    measure->SetBeatUnit(4);
    EXPECT_FALSE(VoiceExceedsMeter(VoiceOne(), total));
    EXPECT_NEAR(total, 0.5, 1e-9);
}

TEST_F(VoiceDurationTest, TheMeterLengthCountsABeatUnitAsAPowerOfTwo) {
    const struct {
        int16_t beats, unit;
        double length;
    } cases[] = {{4, 4, 1.0},
                 {6, 8, 0.75},
                 {2, 3, 1.0},
                 {3, 6, 0.75},
                 {7, 12, 0.875},
                 {3, 2, 1.5},
                 // Damaged meters: no unit counts as a quarter, negative beats as none.
                 {4, 0, 1.0},
                 {-2, 4, 0.0}};
    for (const auto& c : cases) {
        measure->SetBeats(c.beats);
        measure->SetBeatUnit(c.unit);
        EXPECT_DOUBLE_EQ(MeterLength(measure), c.length) << c.beats << "/" << c.unit;
    }
}

TEST_F(VoiceDurationTest, AVoiceOverfillsItsMeterOnlyBeyondATenThousandth) {
    double total = -1.0;
    EXPECT_FALSE(VoiceExceedsMeter(VoiceOne(), total)); // empty
    EXPECT_EQ(total, 0.0);
    for (int32_t x : {0, 250, 500, 750})
        Chord(4, x);
    Chord(8, 100, true); // grace chords add nothing
    EXPECT_FALSE(VoiceExceedsMeter(VoiceOne(), total));
    EXPECT_DOUBLE_EQ(total, 1.0);
    Chord(16, 900);
    EXPECT_TRUE(VoiceExceedsMeter(VoiceOne(), total));
    EXPECT_DOUBLE_EQ(total, 1.0625);
}

TEST_F(VoiceDurationTest, ADoubleWholeOverfillsFourFour) {
    double total = 0.0;
    Chord(11);
    EXPECT_TRUE(VoiceExceedsMeter(VoiceOne(), total));
    EXPECT_DOUBLE_EQ(total, 2.0);
}

TEST_F(VoiceDurationTest, ASymbolEarnsItsShareOfTheUsableWidth) {
    VoiceSymbol* quarter = Chord(4, 0);
    EXPECT_EQ(VoiceSymbolWidth(quarter), 250);
    // Only the last-note gap narrows the usable width: the first-note gap lies
    // in the measure header already.
    gPageLayout.meterNoteGap = 100;
    gPageLayout.noteBarlineGap = 50;
    EXPECT_EQ(VoiceSymbolWidth(quarter), 237); // 950 x 0.25
    // Overfilled to 1.25 wholes, the voice is squeezed into the measure.
    for (int32_t x : {200, 400, 600, 800})
        Chord(4, x);
    EXPECT_EQ(VoiceSymbolWidth(quarter), 190); // 950 x 0.25 / 1.25
    gPageLayout.noteBarlineGap = 0;
    VoiceSymbol* dotted = Chord(4, 0);
    DotAttribute(dotted, 1);
    // 1.625 wholes now: 1000 x 0.375 / 1.625.
    EXPECT_EQ(VoiceSymbolWidth(dotted), 230);
}

TEST_F(VoiceDurationTest, ADottedQuarterEarnsThreeEighthsOfAnEmptyMeasure) {
    VoiceSymbol* dotted = Chord(4, 0);
    DotAttribute(dotted, 1);
    EXPECT_EQ(VoiceSymbolWidth(dotted), 375);
}

TEST_F(VoiceDurationTest, IntPowerMultipliesNFactors) {
    EXPECT_EQ(IntPower(0.5, 0), 1.0);
    EXPECT_EQ(IntPower(0.5, 1), 0.5);
    EXPECT_EQ(IntPower(2.0, 3), 8.0);
    EXPECT_EQ(IntPower(2.0, -1), 1.0);
}

} // namespace
