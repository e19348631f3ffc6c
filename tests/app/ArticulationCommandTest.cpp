// "Articulations" through the command layer: the articulation goes to every
// selected note or only to those of the value, dots and tuplet asked, by the
// insertion tools' operation installed as a hook.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "edit/notes/ArticulationCommand.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "port/WinPort.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Each call of the hook: the note's step and the glyph.
std::vector<std::string> gCalls;

// Stands in for the insertion tools: it only notes the call, such as "4_Staccato_" for the note on
// step 4, and leaves the score unchanged, so one score serves every case of the filter.
void RecordInArticulationCommandTest(GraphicPort*, WindowSheet*, Note* note, const char* glyph) {
    gCalls.push_back(std::to_string(note->GetStep()) + glyph);
}

class ArticulationCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("articulations.zun");
        // One note per chord, each on its own step: 1 a quarter, 2 a dotted
        // quarter, 3 a double-dotted quarter, 4 a quarter with a dot
        // attribute of count 0, 5 and 6 eighths of a triplet, 7 an eighth of
        // a 5:4 group, 8 a plain eighth, 9 a half.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            // The position in this table gives the step: the first entry lands on step 1, the
            // ninth on step 9. The step thus identifies a chord in the recorded calls.
            const struct {
                uint8_t value;
                int16_t dots; // -1 none
                int tuplet;   // 0 none, 1 the triplet, 2 the 5:4 group
            } chords[] = {{4, -1, 0}, {4, 1, 0},  {4, 2, 0},  {4, 0, 0}, {8, -1, 1},
                          {8, -1, 1}, {8, -1, 2}, {8, -1, 0}, {2, -1, 0}};
            // One group object per tuplet, shared by its members: the marks of steps 5 and 6 both
            // link to the triplet, while step 7 alone links to the 5:4 group.
            Irregular* triplet = Irregular::Create(3, 2);
            Irregular* five = Irregular::Create(5, 4);
            int16_t step = 1;
            for (const auto& c : chords) {
                ChordSpec spec;
                // The order matters: x is taken before the step is raised. The first chord gets x
                // 100 and step 1, the last x 900 and step 9.
                spec.x = step * 100, spec.value = c.value, spec.steps = {step++};
                VoiceSymbol* symbol = ScoreBuilder::ChordOf(score.Chord(&port, first, spec));
                // A count of 0 still attaches a dot attribute, unlike -1, which attaches none.
                // Steps 4 and 1 differ only in this, and the filter has to treat them alike.
                if (c.dots >= 0) score.Dots(&port, symbol, c.dots);
                if (c.tuplet) {
                    auto* mark = new MarkIrreg(symbol, first);
                    VoiceSymbolAttributeRel::Link(symbol, mark);
                    MarkIrregIrregRel::Link(c.tuplet == 1 ? triplet : five, mark);
                }
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // Installed last, once the document and its view exist. The hook is global state, so
        // TearDown has to take it out again.
        SetNoteArticulationHook(&RecordInArticulationCommandTest);
    }
    void TearDown() override {
        SetNoteArticulationHook(nullptr);
        // The view is still null when SetUp stopped at a failed assertion. Otherwise the selection
        // goes before the base class takes the shell down.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    void SelectThePage() { MarkWholePage(*view); }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

// Articulation kinds run from 1 to 14, and the numbers on either side give null. Choices 1 to 9 go
// through a table, so choice 5 means code 8, an eighth; 16 lies outside the table and comes back
// as it is.
TEST(ArticulationChoices, KindsNameTheirGlyphsAndChoicesTheirValues) {
    EXPECT_STREQ(ArticulationGlyphName(1), "_Accento_");
    EXPECT_STREQ(ArticulationGlyphName(4), "_Staccato_");
    EXPECT_STREQ(ArticulationGlyphName(14), "_StaccatoPortato_");
    EXPECT_EQ(ArticulationGlyphName(0), nullptr);
    EXPECT_EQ(ArticulationGlyphName(15), nullptr);
    const uint8_t values[] = {11, 1, 2, 4, 8, 16, 32, 64, 128};
    for (int choice = 1; choice <= 9; ++choice)
        EXPECT_EQ(ValueCodeOfChoice(choice), values[choice - 1]) << choice;
    EXPECT_EQ(ValueCodeOfChoice(16), 16);
}

TEST_F(ArticulationCommandTest, TheFilterLetsThroughTheValueDotsAndTupletAsked) {
    // The value column holds a choice, not a note's code: 3 asks for halves (code 2), 4 for
    // quarters, 5 for eighths (code 8). The pair n, d names the tuplet; 1, 1 and 0, 0 both match
    // notes outside one. With kAllSelected the value, dots and tuplet are ignored, so all nine
    // notes are called although dotted quarters are asked for.
    const struct {
        const char* what;
        int16_t mode;
        int32_t value;
        int16_t dots;
        int32_t n, d;
        std::vector<std::string> calls;
    } cases[] = {
        {"every selected note",
         ArticulationChoice::kAllSelected,
         4,
         1,
         1,
         1,
         {"1_Staccato_", "2_Staccato_", "3_Staccato_", "4_Staccato_", "5_Staccato_", "6_Staccato_",
          "7_Staccato_", "8_Staccato_", "9_Staccato_"}},
        {"dotted quarters", 0, 4, 1, 1, 1, {"2_Staccato_"}},
        {"quarters without dots", 0, 4, 0, 1, 1, {"1_Staccato_", "4_Staccato_"}},
        {"triplet eighths", 0, 5, 0, 3, 2, {"5_Staccato_", "6_Staccato_"}},
        {"eighths outside tuplets", 0, 5, 0, 1, 1, {"8_Staccato_"}},
        {"halves", 0, 3, 0, 0, 0, {"9_Staccato_"}},
        {"no such value", 0, 6, 0, 1, 1, {}},
    };
    // Each case starts from an empty record and a fresh marking of the page, so no case depends on
    // what the one before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gCalls.clear();
        SelectThePage();
        // The leading 4 is the articulation kind, whose glyph name "_Staccato_" ends each expected
        // call.
        NoteCommands::Articulate({4, c.mode, c.value, c.dots, c.n, c.d});
        // Compares the order as well as the content: the notes are expected from left to right, as
        // they stand in the measure.
        EXPECT_EQ(gCalls, c.calls);
    }
    // Without the insertion tools' operation nothing is put on.
    SetNoteArticulationHook(nullptr);
    // The same request as the first case in all but the dots, which kAllSelected ignores. With the
    // hook installed it would record nine calls, so the empty list comes from the missing hook and
    // not from the filter.
    gCalls.clear();
    SelectThePage();
    NoteCommands::Articulate({4, ArticulationChoice::kAllSelected, 4, 0, 1, 1});
    EXPECT_TRUE(gCalls.empty());
}
