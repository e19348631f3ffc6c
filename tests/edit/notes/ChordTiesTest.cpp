// The ties between two chords spread up and down by their tied notes.
#include "edit/notes/ChordTies.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Checks how the ties between two chords are divided into those curving up and those curving down.
// Each case puts one chord in each of two measures, ties some of their notes with ties that start
// out with a given curvature, and lets ArrangeChordTies set the signs. The result is read from the
// vertical offset of each tie, where negative means up. The arranging step is run twice, because a
// second run must change nothing.
class ChordTiesTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(2);
    }
    Stem* ChordStem(int measure, const std::vector<int16_t>& steps) {
        ChordSpec spec;
        spec.steps = steps;
        return score->Chord(&port, score->MeasuresOf(0).at(measure), spec)->FirstStem();
    }
    // The order of this list matters: entry i of one chord is tied to entry i of the other, and
    // the expected curves follow the same order.
    static std::vector<Note*> NotesOf(Stem* stem) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    // A tie consists of a mark on each end note and a value that joins the two marks. The mark of
    // the first note is linked first. The curvature given here is what GetOffset().v returns until
    // the tie is rearranged.
    TieValue* Tie(Note* first, Note* last, int32_t curvature) {
        auto* firstMark = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
        auto* lastMark = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, firstMark);
        GenericNoteAttributeRel::Link(last, lastMark);
        auto* tie = new TieValue(0, 0, 0, curvature, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(tie, firstMark);
        TieValueMarkValueRel::Link(tie, lastMark);
        return tie;
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
};

// The list of curves covers the tied notes alone, so it is shorter than the steps when some notes
// are not tied.
struct TieCase {
    std::vector<int16_t> steps;
    std::vector<bool> tied;      // per note from the top
    std::vector<int32_t> curves; // the tied notes' curvatures after, from the top
};

TEST_F(ChordTiesTest, TheUpperTiesCurveUpAndTheLowerDown) {
    constexpr int32_t kCurve = 750;
    // The number of ties turned up is half the tied count, rounded down: four give 2, three give
    // 1, and a single tie gives none and keeps its curve.
    const TieCase cases[] = {
        {{5}, {true}, {kCurve}}, // a single tie is left alone
        {{3, 7}, {true, true}, {-kCurve, kCurve}},
        {{3, 5, 7}, {true, true, true}, {-kCurve, kCurve, kCurve}},
        {{1, 3, 5, 7}, {true, true, true, true}, {-kCurve, -kCurve, kCurve, kCurve}},
        // Only the lower two of four tied: numbered among the tied, one up, one down.
        {{1, 3, 5, 7}, {false, false, true, true}, {-kCurve, kCurve}},
    };
    // The score is not rebuilt between cases. New chords join the old ones in the same measures,
    // and each case looks at the two stems it has just made.
    for (const TieCase& c : cases) {
        Stem* first = ChordStem(0, c.steps);
        Stem* second = ChordStem(1, c.steps);
        const std::vector<Note*> from = NotesOf(first), to = NotesOf(second);
        std::vector<TieValue*> ties;
        // Each tie starts out curving down, so a negative value afterwards proves that it was
        // turned.
        for (size_t i = 0; i < from.size(); ++i)
            if (c.tied[i]) ties.push_back(Tie(from[i], to[i], kCurve));
        EXPECT_EQ(CountChordTieValues(first, second), static_cast<int16_t>(ties.size()));
        // The count does not depend on which chord is named first.
        EXPECT_EQ(CountChordTieValues(second, first), static_cast<int16_t>(ties.size()));
        ArrangeChordTies(nullptr, first, second);
        std::vector<int32_t> curves;
        for (TieValue* tie : ties)
            curves.push_back(tie->GetOffset().v);
        EXPECT_EQ(curves, c.curves) << c.steps.size() << " notes";
        // Arranged again: nothing changes, and a flat tie stays flat.
        ArrangeChordTies(nullptr, first, second);
        curves.clear();
        for (TieValue* tie : ties)
            curves.push_back(tie->GetOffset().v);
        EXPECT_EQ(curves, c.curves);
    }
    Stem* first = ChordStem(0, {3, 7});
    Stem* second = ChordStem(1, {3, 7});
    // A curvature of 0 has no sign to turn, so this tie must stay flat although it shares the
    // chord with a curved one.
    TieValue* flat = Tie(NotesOf(first)[0], NotesOf(second)[0], 0);
    Tie(NotesOf(first)[1], NotesOf(second)[1], -kCurve);
    ArrangeChordTies(nullptr, first, second);
    EXPECT_EQ(flat->GetOffset().v, 0);
}

} // namespace
