// The room at the start of a measure: clef, key signature and time signature
// with the page preferences' gaps, the widest staff deciding, and where a time
// signature starts.
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/FakeSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "platform/DebugChecks.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One measure of three staves; gaps: time signature to first note 200,
// barline to clef 100, clef to key 120, key to time signature 130. Every glyph
// is half as wide as the size it is measured at: 100 at size 200.
class MeasureHeaderWidthTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        saved = gPageLayout;
        gPageLayout.meterNoteGap = 200;
        gPageLayout.barlineClefGap = 100;
        gPageLayout.clefKeyGap = 120;
        gPageLayout.keyMeterGap = 130;
        score.emplace().Pages({1}).Preferences().Staves(&port).Measures(1);
        measure = score->MeasuresOf(0).at(0);
    }
    void TearDown() override {
        gPageLayout = saved;
        gScoreSymbols.timeSignaturePlacement = TimeSignature::kOnStaff;
        ScoreFixture::TearDown();
    }
    // Stands symbols on a staff of the measure, in order: C a start clef, K a
    // key signature, k one without a glyph, T a time signature of the kind
    // `meterKind`.
    void Give(int staff, const std::string& symbols) {
        for (char c : symbols) {
            StaffMeasureSymbol* symbol = nullptr;
            if (c == 'C') {
                auto* clef = New<StaticClaf>();
                clef->_glyph = New<FakeSymbol>();
                symbol = clef;
            } else if (c == 'K' || c == 'k') {
                auto* key = New<ClafSignature>();
                key->_glyph = c == 'K' ? New<FakeSymbol>() : nullptr;
                symbol = key;
            } else {
                auto* meter = New<TimeSignature>();
                meter->_glyph = New<FakeSymbol>();
                meter->_placement = meterKind;
                symbol = meter;
            }
            MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(measure, staff), symbol);
        }
    }

    PageLayoutSettings saved;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Measure* measure = nullptr;
    uint8_t meterKind = TimeSignature::kOnStaff;
};

// Symbols of the three staves, the kind of their time signatures (where they
// are drawn), and the header and time-signature start at size 200.
struct HeaderCase {
    const char* staves[3];
    uint8_t kind;
    int32_t header;
    int32_t timeStart;
};

class HeaderCases : public MeasureHeaderWidthTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCases, TheWidestStaffWithItsGapsSetsTheHeader) {
    const HeaderCase& c = GetParam();
    meterKind = c.kind;
    // The placement that new signatures get does not move the ones there are.
    gScoreSymbols.timeSignaturePlacement =
        c.kind == TimeSignature::kOnStaff ? TimeSignature::kBetweenStaves : TimeSignature::kOnStaff;
    for (int staff = 0; staff < 3; ++staff)
        Give(staff, c.staves[staff]);
    EXPECT_EQ(MeasureHeaderWidth(&port, measure, 200), c.header);
    EXPECT_EQ(TimeSignatureOffset(&port, measure, 200), c.timeStart);
    // Installed for the model's drawing contexts.
    EXPECT_EQ(MeasureHeaderWidths::Header(&port, measure, 200), c.header);
    EXPECT_EQ(MeasureHeaderWidths::ClefAndKey(&port, measure, 200), c.timeStart);
}

INSTANTIATE_TEST_SUITE_P(
    Staves, HeaderCases,
    ::testing::Values(
        HeaderCase{{"", "", ""}, 1, 200, 130},
        HeaderCase{{"CK", "", ""}, 1, 200 + 100 + 100 + 100 + 120, 130 + 100 + 100 + 120 + 100},
        // A key signature without a glyph adds neither width nor gap.
        HeaderCase{{"Ck", "", ""}, 1, 200 + 100 + 100, 130 + 100 + 100},
        HeaderCase{{"CKT", "", ""}, 1, 200 + 300 + 100 + 120 + 130, 130 + 100 + 100 + 120 + 100},
        // A time signature between the staves stands after the clef and key
        // that open the measure; one at the system's ends takes no room.
        HeaderCase{{"CKT", "", ""}, 2, 200 + 300 + 100 + 120 + 130, 130 + 100 + 100 + 120 + 100},
        HeaderCase{{"T", "", ""}, 2, 200, 130},
        HeaderCase{{"CKT", "", ""}, 4, 200 + 200 + 100 + 120, 130 + 100 + 100 + 120 + 100},
        HeaderCase{{"T", "", ""}, 4, 200, 130},
        HeaderCase{{"C", "CK", "C"}, 1, 200 + 200 + 100 + 120, 130 + 100 + 100 + 120 + 100}));

TEST_F(MeasureHeaderWidthTest, WhileHeldAHeaderKeepsItsFirstMeasurementPerLineSpace) {
    Give(0, "C");
    {
        const MeasureHeaderWidths::Held held;
        EXPECT_EQ(MeasureHeaderWidths::Header(&port, measure, 200), 200 + 100 + 100);
        // A holder that changes a header breaks its promise: builds with debug
        // checks stop at the next remembered answer; others do not see it.
        Give(1, "CK");
        if constexpr (kDebugChecks)
            EXPECT_DEATH(MeasureHeaderWidths::Header(&port, measure, 200),
                         "MeasureHeaderWidths::Held: a held header changed");
        else
            EXPECT_EQ(MeasureHeaderWidths::Header(&port, measure, 200), 200 + 100 + 100);
        EXPECT_EQ(MeasureHeaderWidths::Header(&port, measure, 100), 200 + 50 + 100 + 50 + 120);
    }
    EXPECT_EQ(MeasureHeaderWidths::Header(&port, measure, 200), 200 + 100 + 100 + 100 + 120);
}

TEST_F(MeasureHeaderWidthTest, AMeasureWithoutMeasureStavesTakesNoRoom) {
    auto* bare = new Measure(0);
    EXPECT_EQ(MeasureHeaderWidth(&port, bare, 100), 0);
    EXPECT_EQ(TimeSignatureOffset(&port, bare, 100), 0);
}

TEST_F(MeasureHeaderWidthTest, NoMeasureStops) {
    EXPECT_DEATH(MeasureHeaderWidth(&port, nullptr, 100), AssertionText("mc", "ZunaNoteSym", 2161));
}

} // namespace
