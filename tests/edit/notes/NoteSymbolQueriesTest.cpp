// The measure of a voice symbol on a page, the measures and systems of a tie's
// anchors, and the tuplet settings.
#include "edit/notes/NoteSymbolQueries.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the lookup of a chord's measure within a page, the reading of a tie's measures through
// its two marks, and the tuplet style codes as they land in the document's preferences. The tie
// tests need no notes: Anchor links bare marks that carry only a measure, and the queries work
// from those. The tuplet test runs its cases in sequence on one preference record, so each row
// starts from what the row before it left.
class NoteSymbolQueriesTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Two systems on the first page and one on the second; system indexes run from 0, so
        // systems 0 and 1 share page 0.
        score.emplace().Pages({2, 1}).AllPreferences(&port).Staves(&port).Measures(2);
    }
    Measure* MeasureAt(int system, int index) { return score->MeasuresOf(system).at(index); }
    // The order of the calls matters: the mark linked first is the tie's start, the second its
    // end.
    static MarkValue* Anchor(TieValue* tie, Measure* measure) {
        auto* mark = New<MarkValue>();
        mark->SetMeasure(measure);
        TieValueMarkValueRel::Link(tie, mark);
        return mark;
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
};

TEST_F(NoteSymbolQueriesTest, TheMeasureOfASymbolOnItsPage) {
    ChordSpec spec;
    VoiceSymbol* chord = ScoreBuilder::ChordOf(score->Chord(&port, MeasureAt(1, 1), spec));
    EXPECT_EQ(FindMeasureOfSymbol(chord, score->PageAt(0)), MeasureAt(1, 1));
    // The page must hold the symbol: searching another one stops the program rather than returning
    // null.
    EXPECT_DEATH(FindMeasureOfSymbol(chord, score->PageAt(1)), AssertionText("0", "ZunaNoteSym", 81));
}

TEST_F(NoteSymbolQueriesTest, TheAnchorsOfATie) {
    auto* tie = New<TieValue>();
    MarkValue* first = Anchor(tie, MeasureAt(0, 1));
    MarkValue* second = Anchor(tie, MeasureAt(1, 0));
    EXPECT_EQ(TieStartMeasure(tie), MeasureAt(0, 1));
    EXPECT_EQ(TieEndMeasure(tie), MeasureAt(1, 0));
    EXPECT_EQ(TieOtherMark(tie, first), second);
    EXPECT_EQ(TieOtherMark(tie, second), first);
    EXPECT_FALSE(TieInOneSystem(tie)); // into the first measure of the next system
    // The end now lies in a measure before the start, yet the answer is true: only the systems are
    // compared, not the order.
    second->SetMeasure(MeasureAt(0, 0));
    EXPECT_TRUE(TieInOneSystem(tie));

    // A tie left with one anchor spans nothing.
    auto* half = New<TieValue>();
    MarkValue* only = Anchor(half, MeasureAt(0, 0));
    EXPECT_EQ(TieOtherMark(half, only), nullptr);
    EXPECT_TRUE(TieInOneSystem(half));

    EXPECT_DEATH(TieStartMeasure(nullptr), "tie, file ZunaNoteSym");
    // A tie with no marks stops at its missing mark, a null tie at the tie itself.
    EXPECT_DEATH(TieEndMeasure(New<TieValue>()), "mrk1, file ZunaNoteSym");
}

TEST_F(NoteSymbolQueriesTest, TheTupletStyleButtonsSetShapeVariantAndBracketEnd) {
    auto* record = DocumentPreferencesRel::Get<IrregPref>(score->GetDocument());
    ASSERT_NE(record, nullptr);
    // Bracket 19 sets the end to 1 and bracket 20 sets it to 2, while 0 leaves it alone. So the 2
    // from style 16 lasts through style 23, until style 24 brings 19 again. Keep the rows in this
    // order.
    const struct {
        int16_t style, bracket;
        uint8_t shape, variant, end;
    } cases[] = {
        {15, 19, 0, 0, 1},
        {16, 20, 0, 1, 2},
        {17, 0, 1, 0, 2},
        {18, 0, 1, 1, 2},
        {21, 0, 4, 0, 2},
        {22, 0, 2, 0, 2},
        {23, 0, 2, 1, 2},
        {24, 19, 3, 0, 1},
        {25, 0, 3, 1, 1},
        {26, 0, 4, 1, 1},
        // Another code changes neither: style 19 and bracket 16 change only the font.
        {19, 16, 4, 1, 1},
    };
    for (const auto& c : cases) {
        SetTupletStyle(&port, score->GetDocument(), "Times New Roman", 120, 2, c.style, c.bracket);
        EXPECT_EQ(record->GetBracketShape(), c.shape) << c.style;
        EXPECT_EQ(record->GetNumberFormat(), c.variant) << c.style;
        EXPECT_EQ(record->GetBracketEnd(), c.end) << c.style;
        // Ends the test here on a null font, which the next line would dereference.
        ASSERT_NE(record->GetFont(), nullptr);
        EXPECT_EQ(record->GetFont()->GetSize(), 120);
    }
}

} // namespace
