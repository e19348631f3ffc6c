// Measure numbers kept in order, a multi-measure rest taking the numbers of
// the measures it stands for, lookup by number and the bar-number settings.
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Applying a preferences record writes the globals gMeasureDrawing and gFirstMeasureNumber, which
// outlive a test. The fixture copies both before each test and puts them back afterwards, so no
// numbering setting leaks into the next one.
class MeasureNumberingTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        savedDrawing = gMeasureDrawing;
        savedFirst = gFirstMeasureNumber;
    }
    void TearDown() override {
        gMeasureDrawing = savedDrawing;
        gFirstMeasureNumber = savedFirst;
        ScoreFixture::TearDown();
    }
    // Two systems of `perSystem` measures, the record's first number set and applied.
    void Build(int perSystem, int16_t first) {
        // One page holding two systems, so a test gets 2 * perSystem measures: MeasuresOf(0) is
        // the first system and MeasuresOf(1) the second.
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(perSystem);
        document = score->GetDocument();
        Record()->SetFirstMeasureNumber(first);
        Record()->Apply();
    }
    MeasurePreferences* Record() { return DocumentPreferencesRel::Get<MeasurePreferences>(document); }
    // Puts a multi-measure rest of `count` after the measure.
    MultiMeasure* MultiAfter(Measure* after, int32_t count) {
        // The new measure is only linked in here. Numbers after it are stale until the caller runs
        // RenumberMeasures.
        auto* multi = new MultiMeasure(after, count);
        SystemMeasureRel::InsertAfter(SystemMeasureRel::GetSystem(after), multi, after);
        return multi;
    }

    MeasureDrawingSettings savedDrawing;
    int16_t savedFirst = 1;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    // Borrowed from score and set by Build, so it is null until a test has called that.
    Document* document = nullptr;
};

TEST_F(MeasureNumberingTest, NumbersRunFromTheFirstNumberThroughAllSystems) {
    // Ten measures numbered 5 to 14: the first system carries 5 to 9 and the second 10 to 14, so
    // number 11 is index 1 of the second system.
    Build(5, 5);
    RenumberMeasures(document);
    int16_t expected = 5;
    for (Measure* measure : DocumentMeasures(document))
        EXPECT_EQ(measure->GetNumber(), expected++);
    EXPECT_EQ(FindMeasureByNumber(document, 5), score->MeasuresOf(0).at(0));
    EXPECT_EQ(FindMeasureByNumber(document, 11), score->MeasuresOf(1).at(1));
    EXPECT_EQ(LastMeasureNumber(document), 14);
    EXPECT_TRUE(IsFirstMeasureOfDocument(document, score->MeasuresOf(0).at(0)));
    // Starting a system is not enough; only the very first measure of the score counts.
    EXPECT_FALSE(IsFirstMeasureOfDocument(document, score->MeasuresOf(1).at(0)));
}

TEST_F(MeasureNumberingTest, AMultiMeasureRestTakesTheNumbersItStandsFor) {
    Build(3, 1);
    const std::vector<Measure*>& first = score->MeasuresOf(0);
    MultiMeasure* multi = MultiAfter(first.at(2), 4); // numbered 4 .. 7
    // Both numerators differ from the 4 that an untouched measure has, so an answer taken from the
    // wrong measure shows.
    first.at(0)->SetBeats(2);
    score->MeasuresOf(1).at(0)->SetBeats(3); // numbered 8
    RenumberMeasures(document);
    EXPECT_EQ(multi->GetNumber(), 4);
    EXPECT_EQ(score->MeasuresOf(1).at(0)->GetNumber(), 8);
    for (int16_t number : {4, 5, 6, 7})
        EXPECT_EQ(FindMeasureByNumber(document, number), multi) << number;
    // Three measures, a rest of four and three more: 3 + 4 + 3 = 10.
    EXPECT_EQ(LastMeasureNumber(document), 10);
    // The numerator is that of the measure carrying the number, also after the rest.
    EXPECT_EQ(MeasureBeatsAt(document, 1), 2);
    EXPECT_EQ(MeasureBeatsAt(document, 8), 3);
    // Measure 10 keeps its own 4; the 3 set on measure 8 does not carry forward.
    EXPECT_EQ(MeasureBeatsAt(document, 10), 4);
}

TEST_F(MeasureNumberingTest, ANumberNoMeasureCarriesStops) {
    Build(2, 1);
    RenumberMeasures(document);
    // The measures are numbered 1 to 4, so 9 lies past the end and 0 before the start. Each death
    // test runs its statement in a child process, and the message is matched as a pattern.
    EXPECT_DEATH(FindMeasureByNumber(document, 9), "mis, file Zuna-Measure");
    EXPECT_DEATH(MeasureBeatsAt(document, 0), "mis, file Zuna-Measure");
}

TEST_F(MeasureNumberingTest, BarNumberingStoresTheModeAndRenumbers) {
    Build(2, 5);
    RenumberMeasures(document);
    const struct {
        uint8_t mode;
        int8_t storedMode;
        int16_t storedStep;
    } cases[] = {{kNumberEveryN, 4, 3}, {kNumberEverySystem, 5, 3}, {kNumbersHidden, 6, 3}, {7, 6, 3}};
    for (const auto& c : cases) {
        // The arguments after the mode are the new first number 1, the from-the-first-measure flag
        // 0, the first numbered measure 2 and the step 3.
        SetBarNumbering(document, c.mode, 1, 0, 2, 3);
        EXPECT_EQ(Record()->GetNumberingMode(), c.storedMode);
        EXPECT_EQ(Record()->GetNumberingStep(), c.storedStep);
        EXPECT_EQ(Record()->GetFirstNumbered(), 2);
    }
    // The score was numbered from 5 and the test does not renumber after the change, so a 1 here
    // comes from SetBarNumbering itself.
    EXPECT_EQ(score->MeasuresOf(0).at(0)->GetNumber(), 1);
    EXPECT_EQ(gFirstMeasureNumber, 1); // applied
    EXPECT_EQ(gMeasureDrawing.numberingMode, 6);
}

TEST_F(MeasureNumberingTest, FromTheFirstMeasureShowsTheNewFirstNumber) {
    Build(2, 5);
    RenumberMeasures(document);
    // With the flag set to 1, the 9 is passed over and the new first number 1 is stored as the
    // first numbered measure.
    SetBarNumbering(document, kNumberEveryN, 1, 1, 9, 1);
    EXPECT_EQ(Record()->GetFirstNumbered(), 1);
    EXPECT_EQ(score->MeasuresOf(0).at(0)->GetNumber(), 1);
}

TEST_F(MeasureNumberingTest, PlacementKindOneStoresTheOffsetsAndCentres) {
    Build(1, 1);
    // Starting values that differ from what kind 1 stores, so both a skipped and a made change can
    // be seen.
    Record()->SetAlignment(0);
    Record()->SetNumberXOffset(11);
    // Kind 0 leaves the stored offset and alignment alone, although 70 and 80 are passed.
    SetBarNumberPlacement(document, 0, 70, 80);
    EXPECT_EQ(Record()->GetNumberXOffset(), 11);
    EXPECT_EQ(Record()->GetAlignment(), 0);
    SetBarNumberPlacement(document, 1, 70, 80);
    EXPECT_EQ(Record()->GetNumberXOffset(), 70);
    EXPECT_EQ(Record()->GetNumberDistance(), 80);
    EXPECT_EQ(Record()->GetAlignment(), 1);
    EXPECT_EQ(gMeasureDrawing.numberDistance, 80);
}

TEST_F(MeasureNumberingTest, TheBarNumberFontIsTheDocumentsFontOfThatFace) {
    Build(1, 1);
    SetBarNumberFont(&port, document, "Arial", 150, 1);
    ZunaFont* font = Record()->GetFont();
    // Stops the test here, since the lines below dereference the font.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 150);
    // Taken after the first choice and compared later, so the test does not depend on how many
    // references the font has in total.
    const int32_t references = font->GetRefCount();
    EXPECT_EQ(gMeasureDrawing.numberFont, font);
    // The same choice again keeps the font and its single reference.
    SetBarNumberFont(&port, document, "Arial", 150, 1);
    EXPECT_EQ(Record()->GetFont(), font);
    // A repeated choice that took a reference without giving one back would leave this count one
    // higher.
    EXPECT_EQ(font->GetRefCount(), references);
}

} // namespace
