// "Espacement" over a piano measure whose left hand holds a whole note while
// the right hand plays short values: the right hand's moments, pushed right
// by a sharp and a flag or crowded by sixteenth rests, each stand at least
// the whole note's head right of the one before, as the page reads them
// back, and not only the narrower head of their own staff.
#include "EngravedScore.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "model/notes/NoteValue.h"
#include "platform/ui/ChildFrame.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Three measures of about 2,500 page units: room for the sixteenths only
// where they stand close.
constexpr int32_t kWidestHeadSystemWidth = 7500;
constexpr int kWidestHeadMeasures = 3;
constexpr uint8_t kSixteenth = 16;
constexpr const char* kSharp = "#d";

// One symbol of the right hand: a chord of the steps (a sharp on the first
// when asked) or, without steps, a rest.
struct RightHandSymbol {
    uint8_t value = NoteValue::kQuarter;
    std::vector<int16_t> steps;
    bool sharp = false;
};

struct WidestHeadCase {
    std::string name;
    std::vector<RightHandSymbol> rightHand;
};

class WidestHeadSpacingTest : public ShellFixture {
protected:
    // The case's right hand in the first measure over a whole note in the
    // left hand; whole notes in both hands of the others.
    bool WriteScore(const QString& path, const WidestHeadCase& c) {
        return WriteBuiltScore(path, [&c](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(kWidestHeadSystemWidth).Pages({}).AllPreferences(port);
            score.Pages({1}).PianoStaves(port).Measures(kWidestHeadMeasures);
            const std::vector<Measure*>& measures = score.MeasuresOf(0);
            for (const RightHandSymbol& symbol : c.rightHand) {
                if (symbol.steps.empty()) {
                    RestSpec rest;
                    rest.x = 999; // anywhere: "Espacement" lays them out
                    rest.value = symbol.value;
                    score.Rest(port, measures.front(), rest);
                    continue;
                }
                ChordSpec chord;
                chord.x = 999;
                chord.value = symbol.value;
                chord.steps = symbol.steps;
                ChordSymbol* written = score.Chord(port, measures.front(), chord);
                if (symbol.sharp) score.Accidental(port, written, symbol.steps.front(), kSharp);
            }
            ChordSpec whole;
            whole.x = 0;
            whole.value = NoteValue::kWhole;
            for (Measure* measure : measures)
                for (const int staff : {0, 1}) {
                    if (staff == 0 && measure == measures.front()) continue;
                    whole.docStaff = staff;
                    score.Chord(port, measure, whole);
                }
        });
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WidestHeadSpacingTest, EachMomentStandsTheMeasuresWidestHeadRightOfTheOneBefore) {
    const RightHandSymbol rest8{NoteValue::kEighth, {}}, rest16{kSixteenth, {}};
    const RightHandSymbol quarterRest{NoteValue::kQuarter, {}}, halfRest{NoteValue::kHalf, {}};
    const WidestHeadCase cases[] = {
        // What a step entry of two sixteenth chords writes, the end of entry
        // filling the measure with rests.
        {"pushed-by-a-sharp",
         {{kSixteenth, {3, 5}}, {kSixteenth, {4, 6}, true}, rest8, quarterRest, halfRest}},
        {"sixteenth-rests", {{kSixteenth, {5}}, rest16, rest16, rest16, quarterRest, halfRest}},
    };
    for (const WidestHeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromStdString(c.name) + ".zun");
        ASSERT_TRUE(WriteScore(path, c));
        CZunaWinView* view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kWidestHeadMeasures));
        EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, c.name + ", ")), "");
        EXPECT_EQ(FaultLines(ScoreEngravingFaults(view->WindowZuna::GetDocument(), c.name + ", ")), "");
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}
