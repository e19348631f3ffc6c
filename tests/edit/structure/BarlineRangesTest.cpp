// Barline kinds set over ranges of measure numbers, the glyph names of time
// signatures and the symbols at a measure's start.
#include "edit/structure/BarlineRanges.h"
#include "model/marks/SignatureGlyphs.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class BarlineRangesTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        savedGlyphs = GetTimeSignatureGlyphSettings();
        savedFont = gScoreSymbols.timeSignatureFont;
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(4); // measures 1-4, 5-8
        document = score->GetDocument();
    }
    void TearDown() override {
        SetTimeSignatureGlyphSettings(savedGlyphs);
        gScoreSymbols.timeSignatureFont = savedFont;
        ScoreFixture::TearDown();
    }
    Measure* Number(int n) { return score->MeasuresOf((n - 1) / 4).at((n - 1) % 4); }
    std::string Key(int32_t numerator, int32_t a, int32_t b, int32_t denominator, uint8_t style) {
        char buffer[128];
        TimeSignatureGlyphKey(buffer, sizeof buffer, numerator, a, b, denominator, style);
        return buffer;
    }

    TimeSignatureGlyphSettings savedGlyphs;
    ZunaFont* savedFont = nullptr;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Document* document = nullptr;
};

TEST_F(BarlineRangesTest, TheNeighbourInTheSameSystemIsMadeToAgree) {
    struct Case {
        bool start;
        uint8_t kind;
        int from, to;
        uint8_t neighbourBefore; // the neighbour's other barline before
        int neighbour;           // its number, 0 when none in the system
        uint8_t neighbourAfter;
    } cases[] = {
        {true, 3, 6, 6, 2, 5, 0},  // start repeat: a previous end other than 4 becomes 0
        {true, 3, 6, 6, 4, 5, 4},  // ... and 4 stays
        {true, 5, 5, 5, 2, 4, 2},  // the first measure of a system: the last of the system before is left
        {false, 5, 4, 4, 2, 5, 2}, // the last measure of a system: the next system's first is left
        {false, 0, 2, 2, 3, 3, 0}, // kind 0 is copied to the next start
    };
    for (const Case& c : cases) {
        Measure* neighbour = Number(c.neighbour);
        if (c.start)
            neighbour->SetRightBarline(c.neighbourBefore);
        else
            neighbour->SetLeftBarline(c.neighbourBefore);
        (c.start ? SetStartBarlines : SetEndBarlines)(document, c.kind, c.from, c.to);
        EXPECT_EQ(c.start ? Number(c.from)->GetLeftBarline() : Number(c.from)->GetRightBarline(), c.kind);
        EXPECT_EQ(c.start ? neighbour->GetRightBarline() : neighbour->GetLeftBarline(), c.neighbourAfter)
            << int(c.kind) << " on " << c.from;
    }
}

TEST_F(BarlineRangesTest, ARangeOverSeveralSystemsSetsEachOfThem) {
    SetEndBarlines(document, 1, 3, 6);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Number(n)->GetRightBarline() == 1, n >= 3 && n <= 6) << n;
    EXPECT_DEATH(SetStartBarlines(document, 1, 6, 3), "from<=to");
    EXPECT_DEATH(SetStartBarlines(nullptr, 1, 3, 6), "doc");
}

TEST_F(BarlineRangesTest, TheGlyphNameCarriesWhatTheDrawingDependsOn) {
    gScoreSymbols.timeSignatureFont = nullptr; // style 0, size 189, no face
    SetTimeSignatureGlyphSettings({5, 0, 0});
    EXPECT_EQ(Key(3, 0, 0, 4, 2), "ts 3 su 4 su 0 su 189*\xA4"
                                  "0\xA4"
                                  "0Norm");
    EXPECT_EQ(Key(3, 0, 0, 4, 0), "tsC 0 su 189*\xA4"
                                  "0\xA4"
                                  "0Norm");
    EXPECT_EQ(Key(3, 0, 0, 4, 1).rfind("tsCs 0 su 189*", 0), 0u);
    EXPECT_EQ(Key(5, 3, 0, 8, 2), Key(5, 0, 0, 8, 2)); // a pair with a zero adds nothing
    EXPECT_NE(Key(5, 3, 2, 8, 2).find("+ 3 su 2"), std::string::npos);
    const std::string before = Key(3, 0, 0, 4, 2);
    SetTimeSignatureGlyphSettings({6, 0, 0});
    EXPECT_NE(Key(3, 0, 0, 4, 2), before);
    EXPECT_EQ(Key(3, 0, 0, 4, 2).substr(before.size() - 4), "Par");
    SetTimeSignatureGlyphSettings({5, 20, 0});
    EXPECT_NE(Key(3, 0, 0, 4, 2), before);
    // A short buffer keeps a terminated head; the result tells the whole length.
    char shortBuffer[6];
    EXPECT_EQ(TimeSignatureGlyphKey(shortBuffer, sizeof shortBuffer, 3, 0, 0, 4, 2), before.size() + 1);
    EXPECT_STREQ(shortBuffer, "ts 3 ");
}

TEST_F(BarlineRangesTest, TheStartSymbolsAreFoundOnTheFirstMeasureStaff) {
    EXPECT_EQ(FindTimeSignature(Number(1)), nullptr);
    EXPECT_EQ(FindStaticClaf(Number(1)), nullptr);
    score->Clef(&port, Number(1), 0, ClafKinds::kTreble);
    score->Time(&port, Number(1), 0, 3, 4);
    score->Time(&port, Number(2), 1, 3, 4); // not on the first measure staff
    EXPECT_NE(FindTimeSignature(Number(1)), nullptr);
    EXPECT_NE(FindStaticClaf(Number(1)), nullptr);
    EXPECT_EQ(FindTimeSignature(Number(2)), nullptr);
}

} // namespace
