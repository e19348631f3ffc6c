/*
 * Checks how selected measures become a first and last number, with a replaceable source function
 * standing in for a window's selection. Consecutive numbers give the ends of the run, a gap or an
 * empty selection gives the document's first measure number twice, and without a source both are
 * zero.
 */
#include "edit/SelectedMeasureRange.h"

#include "model/structure/document/MultiMeasure.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SelectedMeasureRangeTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({1}).Preferences();
        // The gap and empty cases expect this number as their result.
        DocumentPreferencesRel::Get<MeasurePreferences>(score->GetDocument())->SetFirstMeasureNumber(1);
    }
    void TearDown() override {
        // The source outlasts the test body, and its lambda refers to locals that are gone by now.
        SetSelectedMeasuresSource(nullptr);
        ScoreFixture::TearDown();
    }
    Measure* Numbered(int16_t number) {
        auto* measure = new Measure(0);
        measure->SetNumber(number);
        return measure;
    }
    // Stands for count measures starting at number: 5 with count 4 ends at 5 + 4 - 1 = 8.
    Measure* Rest(int16_t number, int32_t count) {
        auto* rest = new MultiMeasure(Numbered(number), count);
        rest->SetNumber(number);
        return rest;
    }
    std::optional<ScoreBuilder> score;
};

TEST_F(SelectedMeasureRangeTest, WithoutAScoreWindowBothAreZero) {
    // Starting from -1 proves that the zeros are written.
    int32_t first = -1, last = -1;
    GetSelectedMeasureRange(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST_F(SelectedMeasureRangeTest, OnlyAnUnbrokenRunGivesItsEnds) {
    struct Case {
        std::vector<Measure*> measures;
        int32_t first, last;
    } cases[] = {
        {{Numbered(3), Numbered(4), Rest(5, 4)}, 3, 8}, // 3, 4 and a rest over 5 .. 8
        {{Numbered(3), Numbered(5)}, 1, 1},             // a gap: the first measure number
        {{Numbered(7)}, 7, 7},
        {{}, 1, 1},
    };
    for (Case& c : cases) {
        Document* document = score->GetDocument();
        SetSelectedMeasuresSource([&] { return SelectedMeasures{document, c.measures}; });
        int32_t first = 0, last = 0;
        GetSelectedMeasureRange(first, last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

} // namespace
