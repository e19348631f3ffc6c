// Meters set over ranges of measures: the numbers in every measure of the
// range, the glyph on every staff of its first measure unless the meter in
// force already is the same, the glyphs inside the range gone and the meter
// after the range kept; every glyph held once per time signature, and Undo
// giving back the very bytes.
#include "support/SignatureScore.h"

#include "edit/notes/TimeSignatureInsertion.h"
#include "model/marks/SignatureGlyphs.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"

namespace {

constexpr uint8_t kPreset = uint8_t(MeterSource::kPreset);
constexpr uint8_t kCustom = uint8_t(MeterSource::kCustom);
constexpr uint8_t kNumericKind = 8;

class TimeSignatureInsertionTest : public SignatureScore {
protected:
    // A numeric preset meter over the measures numbered from..to.
    bool Meter(int16_t from, int16_t to, int16_t numerator, int16_t denominator,
               uint8_t kind = kNumericKind) {
        bool done = false;
        InStep([&] {
            done = InsertTimeSignature(&port, sheet.get(), Doc(), from, to, numerator, denominator, kind, 0,
                                       0, 0, 0, kPreset);
        });
        return done;
    }
    bool Custom(int16_t from, int16_t to, int16_t numerator, int16_t a, int16_t b, int16_t denominator) {
        bool done = false;
        InStep([&] {
            done = InsertTimeSignature(&port, sheet.get(), Doc(), from, to, 4, 4, kNumericKind, numerator, a,
                                       b, denominator, kCustom);
        });
        return done;
    }

    // The glyph names of the time signatures of every staff of the measure
    // (index from 0), one per staff; "-" for a staff without one.
    std::vector<std::string> GlyphsAt(int measure) const {
        std::vector<std::string> names;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(At(measure))) {
            std::string name = "-";
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* meter = dynamic_cast<TimeSignature*>(symbol))
                    name = std::string(meter->GetGlyph()->GetName());
            names.push_back(name);
        }
        return names;
    }
    static std::vector<std::string> Everywhere(const std::string& name) {
        return std::vector<std::string>(ScoreBuilder::kStaffCount, name);
    }
    static std::vector<std::string> Nowhere() { return Everywhere("-"); }

    // Every time-signature glyph is held exactly by the time signatures that show it.
    void ExpectOneReferencePerSignature() const {
        std::map<std::string, int32_t> holders;
        for (int measure = 0; measure < kMeasureCount; ++measure)
            for (const std::string& name : GlyphsAt(measure))
                if (name != "-") ++holders[name];
        for (const auto& [name, count] : Counts()) {
            if (name.rfind("ts", 0) == 0) {
                EXPECT_EQ(count, holders[name]) << name;
            }
        }
        for (const auto& [name, count] : holders)
            EXPECT_EQ(Counts()[name], count) << name;
    }
    std::string Name(int32_t numerator, int32_t denominator, uint8_t style = kNumericStyle) const {
        return TimeSignatureGlyphName(numerator, 0, 0, denominator, style);
    }
};

} // namespace

TEST_F(TimeSignatureInsertionTest, AMeterInsideTheScoreStartsWithItsGlyphAndTheOldMeterComesBackAfterIt) {
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    const std::string fourFour = Name(4, 4);
    ASSERT_EQ(GlyphsAt(0), Everywhere(fourFour));
    Show();
    const References counts = Counts();
    const std::vector<uint8_t> before = SaveBytes();

    ASSERT_TRUE(Meter(3, 6, 3, 4));
    EXPECT_EQ(Fault(), "");
    for (int measure = 0; measure < kMeasureCount; ++measure) {
        const bool inRange = measure >= 2 && measure <= 5;
        EXPECT_EQ(At(measure)->GetBeats(), inRange ? 3 : 4) << measure;
        EXPECT_EQ(At(measure)->GetBeatUnit(), 4) << measure;
        EXPECT_EQ(At(measure)->GetMeterStyle(), kNumericStyle) << measure;
    }
    EXPECT_EQ(Name(3, 4).rfind("ts 3 su 4 su ", 0), 0u) << Name(3, 4);
    EXPECT_EQ(GlyphsAt(0), Everywhere(fourFour));
    EXPECT_EQ(GlyphsAt(2), Everywhere(Name(3, 4)));
    EXPECT_EQ(GlyphsAt(3), Nowhere());
    EXPECT_EQ(GlyphsAt(6), Everywhere(fourFour)) << "the meter in force before the range comes back";
    ExpectOneReferencePerSignature();

    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Counts(), counts);
}

TEST_F(TimeSignatureInsertionTest, TheMeterAlreadyInForceGetsNoGlyphAndClearsTheRange) {
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    ASSERT_TRUE(Meter(4, 5, 3, 8));
    ASSERT_EQ(GlyphsAt(3), Everywhere(Name(3, 8)));
    ASSERT_EQ(GlyphsAt(5), Everywhere(Name(4, 4)));

    // 4/4 over 2..5 continues measure 1's meter: no glyph at 2, none left at
    // 4, and the 4/4 that stood after the old 3/8 is now redundant.
    ASSERT_TRUE(Meter(2, 5, 4, 4));
    EXPECT_EQ(Fault(), "");
    for (int measure = 1; measure < kMeasureCount; ++measure)
        EXPECT_EQ(GlyphsAt(measure), Nowhere()) << measure;
    EXPECT_EQ(At(3)->GetBeats(), 4);
    EXPECT_EQ(At(3)->GetBeatUnit(), 4);
    ExpectOneReferencePerSignature();
}

TEST_F(TimeSignatureInsertionTest, TheGlyphAfterTheRangeGoesWhenItRepeatsTheNewMeter) {
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    ASSERT_TRUE(Meter(5, 8, 3, 4));
    ASSERT_EQ(GlyphsAt(4), Everywhere(Name(3, 4)));

    ASSERT_TRUE(Meter(2, 4, 3, 4));
    EXPECT_EQ(GlyphsAt(1), Everywhere(Name(3, 4)));
    EXPECT_EQ(GlyphsAt(4), Nowhere());
    ExpectOneReferencePerSignature();
}

TEST_F(TimeSignatureInsertionTest, TheEndsOfTheScore) {
    // A range up to the last measure repairs nothing after it.
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    ASSERT_TRUE(Meter(7, 8, 2, 2));
    EXPECT_EQ(GlyphsAt(6), Everywhere(Name(2, 2)));
    EXPECT_EQ(At(7)->GetBeats(), 2);
    ExpectOneReferencePerSignature();

    // With no time signature anywhere, the measure after the range gets common time.
    ScoreFixture::TearDown();
    SetUp();
    ASSERT_TRUE(Meter(2, 3, 6, 8));
    EXPECT_EQ(GlyphsAt(0), Nowhere());
    EXPECT_EQ(GlyphsAt(1), Everywhere(Name(6, 8)));
    EXPECT_EQ(GlyphsAt(3), Everywhere(kDefaultTimeSignatureGlyph));
    ExpectOneReferencePerSignature();
}

TEST_F(TimeSignatureInsertionTest, PresetKindsAndCustomMetersNameTheirGlyphs) {
    ASSERT_TRUE(Meter(1, 8, 2, 2, kCutTimeKind));
    EXPECT_EQ(At(0)->GetMeterStyle(), kCutTimeStyle);
    EXPECT_EQ(GlyphsAt(0), Everywhere(Name(2, 2, kCutTimeStyle)));
    EXPECT_EQ(GlyphsAt(0).front().rfind("tsCs ", 0), 0u);

    ASSERT_TRUE(Meter(2, 8, 4, 4, kCommonTimeKind));
    EXPECT_EQ(At(1)->GetMeterStyle(), kCommonTimeStyle);
    EXPECT_EQ(GlyphsAt(1).front().rfind("tsC ", 0), 0u);

    ASSERT_TRUE(Custom(3, 8, 5, 3, 2, 8));
    EXPECT_EQ(At(2)->GetBeats(), 5);
    EXPECT_EQ(At(2)->GetBeatUnit(), 8);
    EXPECT_EQ(At(2)->GetMeterStyle(), kNumericStyle);
    const std::string additive = GlyphsAt(2).front();
    EXPECT_EQ(additive.rfind("ts 5 su 8 su ", 0), 0u) << additive;
    EXPECT_NE(additive.find("+ 3 su 2"), std::string::npos) << additive;

    // A preset meter ignores whatever summands the custom fields hold.
    InStep([&] {
        InsertTimeSignature(&port, sheet.get(), Doc(), 4, 8, 3, 4, kNumericKind, 7, 1, 1, 8, kPreset);
    });
    EXPECT_EQ(GlyphsAt(3), Everywhere(Name(3, 4)));
    EXPECT_EQ(At(3)->GetBeats(), 3);
    ExpectOneReferencePerSignature();
}

TEST_F(TimeSignatureInsertionTest, TheGlyphStandsOnTheMiddleLineAfterClefAndKey) {
    score->Clef(&port, At(0), 0, 1);
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    ASSERT_TRUE(Meter(2, 8, 3, 4));
    for (int measure : {0, 1})
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(At(measure)))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* meter = dynamic_cast<TimeSignature*>(symbol)) {
                    Point at;
                    meter->GetOffset(at);
                    EXPECT_EQ(at.v, 200) << "five lines: the middle line";
                    EXPECT_EQ(at.h, measure == 0 ? 500 : 100) << "after the start clef, or without one";
                    EXPECT_EQ(meter->GetKind(), TimeSignature::kOnStaff);
                }
}

TEST_F(TimeSignatureInsertionTest, MetersThatCannotBeStoredOrDrawnAreRefused) {
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    const std::vector<uint8_t> before = SaveBytes();
    const struct {
        int16_t from, to, numerator, denominator;
    } refused[] = {{1, 8, 0, 4},   {1, 8, -3, 4}, {1, 8, 3, 0}, {1, 8, 3, 6},
                   {1, 8, 3, 256}, {5, 4, 3, 4},  {0, 4, 3, 4}, {1, 9, 3, 4}};
    for (const auto& row : refused) {
        EXPECT_FALSE(Meter(row.from, row.to, row.numerator, row.denominator))
            << row.from << ".." << row.to << " " << row.numerator << "/" << row.denominator;
        EXPECT_EQ(SaveBytes(), before);
    }
    EXPECT_FALSE(Custom(1, 8, 3, -1, 2, 8));
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_TRUE(IsValidMeter(7, 128, 0, 0));
    EXPECT_TRUE(IsValidMeter(1, 1, 0, 0));
}

// The measure reflow gives a measure that keeps its time signatures another
// glyph: each staff's glyph is replaced, and a staff that lost its own (a
// damaged score) gets a new one instead of ending the program.
TEST_F(TimeSignatureInsertionTest, PlacingAGlyphOnAMeasureWithTimeSignaturesReplacesTheirGlyphs) {
    ASSERT_TRUE(Meter(1, 8, 4, 4));
    InStep([&] {
        MeasureStaff* piano = Cell(0, 1);
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(piano))
            if (auto* meter = dynamic_cast<TimeSignature*>(symbol)) {
                ReleaseFontSymbol(Doc(), meter->GetGlyph());
                MeasureStaffMeasStaffSymRel::Unlink(meter);
                delete meter;
                break;
            }
    });
    ASSERT_EQ(GlyphsAt(0).at(1), "-");
    InStep([&] { PlaceTimeSignatureGlyphs(&port, sheet.get(), Doc(), At(0), Name(5, 4)); });
    EXPECT_EQ(GlyphsAt(0), Everywhere(Name(5, 4)));
    EXPECT_EQ(Counts().count(Name(4, 4)), 0u);
    ExpectOneReferencePerSignature();
    EXPECT_EQ(Fault(), "");
}

// A signature that restates the meter in force in another format (here in
// parentheses, as the time-signature options may ask) is no change of meter:
// the measure after it gets no copy of the old signature.
TEST_F(TimeSignatureInsertionTest, TheMeterInForceRestatedInAnotherFormatIsNotRepeatedAfterIt) {
    struct FormatInTimeSignatureInsertionTest {
        explicit FormatInTimeSignatureInsertionTest(uint8_t style) { Set(style); }
        ~FormatInTimeSignatureInsertionTest() { Set(TimeSignature::kFirstStyle); }
        static void Set(uint8_t style) {
            gScoreSymbols.timeSignatureStyle = style;
            SetTimeSignatureGlyphSettings(
                {style, gScoreSymbols.numeratorOffset, gScoreSymbols.denominatorOffset});
        }
    };
    constexpr uint8_t kInParentheses = TimeSignature::kFirstStyle + 1;
    ASSERT_TRUE(Meter(1, 8, 3, 4));
    const std::string normal = Name(3, 4);
    {
        FormatInTimeSignatureInsertionTest format(kInParentheses);
        const std::string parenthesised = Name(3, 4);
        ASSERT_NE(parenthesised, normal);
        ASSERT_TRUE(Meter(1, 1, 3, 4));
        EXPECT_EQ(GlyphsAt(0), Everywhere(parenthesised));
        EXPECT_EQ(GlyphsAt(1), Nowhere()) << "no 3/4 again in measure 2";
    }
    // The normal format again over 3..4: the parenthesised 3/4 of measure 1
    // is not copied after the range either.
    ASSERT_TRUE(Meter(3, 4, 3, 4));
    EXPECT_EQ(GlyphsAt(2), Everywhere(normal));
    EXPECT_EQ(GlyphsAt(4), Nowhere());
    // A real change of meter still gives the old meter back after it.
    ASSERT_TRUE(Meter(6, 6, 2, 4));
    EXPECT_EQ(GlyphsAt(6), Everywhere(normal));
    ExpectOneReferencePerSignature();
}
