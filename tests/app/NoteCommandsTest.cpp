// The Notes menu's "En haut", "En bas" and "Espacement" run on the example
// score through the command route, each one undoable step.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "dialogs/commands/Spazia.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

// Writes a small score to a temporary file and opens it through the application, so that the
// commands meet a real document and view. The helpers collect voices and stems straight from the
// model, which lets the tests compare the score before and after a command without going through
// the drawing.
class NoteCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("voices.zun");
        // Quarters up and down, a whole note and a half note, on the violin
        // staff of every measure of the first system, and on the treble staff
        // a quarter voice placed out of proportion.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            // The chords are built against this recording port, so no window or device is needed
            // before the file is opened.
            RecordingPort port;
            for (Measure* measure : score.MeasuresOf(0)) {
                const struct {
                    int32_t x;
                    uint8_t value;
                    int16_t step;
                    uint8_t direction;
                } chords[] = {{0, 4, 3, Stem::kUp}, {250, 4, 9, Stem::kDown}, {500, 2, 5, Stem::kUp}};
                for (const auto& c : chords) {
                    ChordSpec spec;
                    spec.x = c.x, spec.value = c.value, spec.steps = {c.step}, spec.direction = c.direction;
                    score.Chord(&port, measure, spec);
                }
                // The hidden stem is there for the stem test: turning it must leave it hidden,
                // which a score of visible stems could not show.
                ChordSpec whole;
                whole.docStaff = 2, whole.x = 300, whole.value = 1, whole.direction = Stem::kUpHidden;
                score.Chord(&port, measure, whole);
                // Four quarters only 10 units apart are far too close for their values, so a
                // respacing has something to move.
                for (int32_t x : {10, 20, 30, 40}) {
                    ChordSpec quarter;
                    quarter.docStaff = 1, quarter.x = x;
                    score.Chord(&port, measure, quarter);
                }
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion has ended SetUp early, and the view is
        // still null then.
        if (view) view->GetPort()->DeleteSelection(); // the area
        ShellFixture::TearDown();
    }
    // The selection tool's area over the whole page, owned by the port.
    void SelectThePage() { MarkWholePage(*view); }
    std::vector<Voice*> VoicesOfPage() {
        std::vector<Voice*> voices;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        voices.push_back(voice);
        return voices;
    }
    // Walks from each voice through its chords to the chord symbol that carries the stems. Symbols
    // that are not chords, and chords without a chord symbol, are passed over.
    std::vector<Stem*> StemsOfPage() {
        std::vector<Stem*> stems;
        for (Voice* voice : VoicesOfPage())
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    if (ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord))
                        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                            stems.push_back(stem);
        return stems;
    }
    // The stems are keyed by address, so comparing two maps also relies on undo restoring the same
    // stem objects in place. The lists are therefore taken once and used again after each undo.
    static std::map<Stem*, uint8_t> Codes(const std::vector<Stem*>& stems) {
        std::map<Stem*, uint8_t> codes;
        for (Stem* stem : stems)
            codes[stem] = stem->GetDirection();
        return codes;
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(NoteCommandsTest, StemsUpAndDownTurnTheSelectedStemsInOneUndoableStep) {
    const std::vector<Stem*> stems = StemsOfPage();
    // With no stems the loops below would pass without having checked anything.
    ASSERT_FALSE(stems.empty());
    const std::map<Stem*, uint8_t> before = Codes(stems);
    // The command is enabled even without a selection; it then runs and changes nothing, as the
    // next step shows.
    EXPECT_TRUE(app->EvaluateCommand(kCmdStemsDown).enabled);

    // Nothing selected: nothing turns.
    ASSERT_TRUE(RunCommand(kCmdStemsDown));
    EXPECT_EQ(Codes(stems), before);

    SelectThePage();
    ASSERT_TRUE(RunCommand(kCmdStemsDown));
    for (Stem* stem : stems)
        EXPECT_FALSE(stem->IsUp());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Codes(stems), before);

    SelectThePage(); // the undo's full redraw clears the selection
    ASSERT_TRUE(RunCommand(kCmdStemsUp));
    for (Stem* stem : stems) {
        EXPECT_TRUE(stem->IsUp());
        // The old code tells whether the stem was visible: here, codes below kDownHidden are the
        // visible ones. A stem that started as kUpHidden must thus still be invisible after the
        // command, although IsUp holds for it.
        EXPECT_EQ(stem->IsVisible(), before.at(stem) < Stem::kDownHidden); // hidden stays hidden
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Codes(stems), before);
}

TEST_F(NoteCommandsTest, SpacingLaysTheVoicesOutAgainInOneUndoableStep) {
    // A stem moved out of its place by hand.
    Stem* moved = nullptr;
    // Takes the first stem of the second chord in the first voice that has two chords. The count
    // passes 2 once per voice, so later chords do not replace the choice.
    for (Voice* voice : VoicesOfPage()) {
        int chords = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                if (++chords == 2) moved = ChordSymbolChordRel::GetChordSymbol(chord)->FirstStem();
        if (moved) break;
    }
    ASSERT_NE(moved, nullptr);
    const Stem::Placement placed = moved->GetPlacement();
    // The move by hand gets an edit step of its own. The single undo at the end must therefore
    // stop at 999, and not go back to the place before the move.
    MemoryManager::Instance()->BeginEdit();
    // Only x changes; the length is passed back unaltered so that the test can tell whether
    // spacing leaves it alone.
    moved->SetPlacement(999, placed.length);
    MemoryManager::Instance()->EndEdit();

    const NoteCommands::SpacingChoice choice = NoteCommands::DefaultSpacing(view->WindowZuna::GetDocument());
    EXPECT_EQ(choice.first, 1);
    EXPECT_GT(choice.last, choice.first);
    // The dialog asks for the whole document, every staff.
    EXPECT_TRUE(DriveModalDialog<DSpazia>([this] { ASSERT_TRUE(RunCommand(kCmdSpacing)); },
                                          [choice](DSpazia& dialog) {
                                              dialog.SetItemInt(DSpazia::kFromField, choice.first);
                                              dialog.SetItemInt(DSpazia::kToField, choice.last);
                                              // The box is only read here: it must open in the
                                              // state that DefaultSpacing reports, where allStaves
                                              // is 1 for ticked.
                                              EXPECT_EQ(dialog.IsItemChecked(DSpazia::kAllStaves),
                                                        choice.allStaves == 1);
                                              ClickItem(dialog, ui::kIdOk);
                                          }));
    // A quarter takes 250 units, so the chord after the first quarter belongs at 0 + 250, wherever
    // it stood before. The stem goes from 999 to 250, and the undo below puts it back at 999.
    EXPECT_EQ(moved->GetPlacement().x, 250); // the second of four quarters
    EXPECT_EQ(moved->GetPlacement().length, placed.length);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(moved->GetPlacement().x, 999);
}
