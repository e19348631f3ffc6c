// "Changer les durées" through the command layer: the selected chords get
// the new value and dots with their heads, flags, stems and beams picked
// anew, in one step undone and redone byte for byte.
#include "EngravedScore.h"
#include "HandsScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "edit/notes/ModifyNoteDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The eighth among the dialog's values (double whole, whole, half, quarter, eighth ...).
constexpr size_t kEighthButton = 4;
// Page units around the page that the marked band reaches.
constexpr int32_t kHandsBand = 30000;

class DurationChangeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("durations.zun");
        // The violin staff's first measure: four sixteenths under one beam,
        // then a dotted quarter with its stem hidden by the user.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            std::vector<BeamSymbol*> run;
            for (int32_t x : {100, 200, 300, 400}) {
                ChordSpec spec;
                spec.x = x, spec.value = 16, spec.steps = {4};
                run.push_back(Children<ChordSymbolStemRel>(score.Chord(&port, first, spec)).Next());
            }
            score.BeamOver(&port, run, BeamSpec{});
            ChordSpec quarter;
            quarter.x = 700, quarter.direction = Stem::kUpHidden;
            score.Dots(&port, ScoreBuilder::ChordOf(score.Chord(&port, first, quarter)), 1);
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        SelectThePage();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    void SelectThePage() { MarkWholePage(*view); }
    static std::vector<uint8_t> Bytes() { return SavedBytes(); }
    std::vector<Chords*> ChordsOfPage() {
        std::vector<Chords*> chords;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    // Per chord: value, head, flag ('-' none, 'F' the value's) or '=' when beamed, dots, and
    // 'S' shown or 'H' hidden stem: "16 Quarto = 0 S".
    std::vector<std::string> Looks() {
        std::vector<std::string> out;
        for (Chords* chord : ChordsOfPage()) {
            auto* note = static_cast<Note*>(Children<ChordNoteRel>(chord).Next());
            Stem* stem = StemNoteRel::GetStem(note);
            std::string flag = "-";
            for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem)) {
                if (dynamic_cast<BeamMarker*>(attribute)) flag = "=";
                // 'F' for the flag of the chord's value turned the stem's way.
                if (auto* f = dynamic_cast<Flag*>(attribute)) {
                    flag = std::string(f->GetGlyph()->GetName());
                    if (flag == Flag::GlyphName(chord->GetChordSymbol()->GetValue(), stem->IsUp(), false))
                        flag = "F";
                }
            }
            int dots = 0;
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
                if (auto* dot = dynamic_cast<Dot*>(attribute)) dots += dot->GetCount();
            out.push_back(std::to_string(chord->GetChordSymbol()->GetValue()) + " " +
                          std::string(note->GetHead()->GetName()) + " " + flag + " " + std::to_string(dots) +
                          (stem->IsVisible() ? " S" : " H"));
        }
        return out;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(DurationChangeTest, TheSelectedChordsTakeTheNewValueWithTheirGlyphsInOneUndoableStep) {
    // The minuet, whose eighths are beamed by the beat.
    const QString path = folder.filePath("minuet.zun");
    ASSERT_TRUE(WriteMinuetScore(path));
    document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    SelectThePage();
    const std::vector<std::string> built = Looks();
    const size_t chords = built.size();
    ASSERT_GT(chords, 4u);
    ASSERT_NE(std::count_if(built.begin(), built.end(),
                            [](const std::string& s) { return s.find('=') != std::string::npos; }),
              0);
    const struct {
        int16_t value;
        int16_t dots;
        std::string look;
    } cases[] = {
        // Quarters: the beams go and no flag comes.
        {NoteValue::kQuarter, 0, "4 Quarto - 0 S"},
        // Dotted eighths: each stem its flag, one dot attribute.
        {NoteValue::kEighth, 1, "8 Quarto F 1 S"},
        {2, 2, "2 Meta - 2 S"},
        // Whole and double whole: the stem hidden.
        {NoteValue::kWhole, 0, "1 Intero - 0 H"},
        {NoteValue::kDoubleWhole, 0, "11 DoppioIntero - 0 H"},
    };
    const std::vector<uint8_t> before = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        SelectThePage();
        NoteCommands::ChangeDurations(c.value, c.dots);
        EXPECT_EQ(Looks(), std::vector<std::string>(chords, c.look));
        const std::vector<uint8_t> after = Bytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Looks(), built);
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

// The dotted quarter's stem, hidden by the user, is shown again.
TEST_F(DurationChangeTest, OneNoteOfABeamTakesTheWholeBeamAndTheOthersGetTheirFlagsBack) {
    MemoryManager::Instance()->BeginEdit();
    {
        BorrowedDeviceContext bracket(*view);
        Chords* second = ChordsOfPage().at(1);
        Chords* dotted = ChordsOfPage().at(4);
        ModifyNoteDuration change(view->GetPort(), nullptr, view->WindowZuna::GetDocument(),
                                  NoteValue::kQuarter, 0);
        change.Execute({Children<ChordNoteRel>(second).Next(), Children<ChordNoteRel>(dotted).Next()});
    }
    MemoryManager::Instance()->EndEdit();
    EXPECT_EQ(Looks(), (std::vector<std::string>{"16 Quarto F 0 S", "4 Quarto - 0 S", "16 Quarto F 0 S",
                                                 "16 Quarto F 0 S", "4 Quarto - 0 S"}));
}

// With automatic spacing the measures whose chords changed are spaced by
// their new durations: a piano's quarters and halves made eighths read back
// with the moments of both hands in their columns, each later one to the
// right, and the window shows what a full redraw shows, after Undo and Redo
// too.
TEST_F(DurationChangeTest, TheChangedMeasuresAreSpacedByTheNewDurations) {
    const QString path = folder.filePath("hands.zun");
    ASSERT_TRUE(WriteHandsScore(path, kHandsMeasures));
    document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kHandsMeasures));
    ASSERT_EQ(FaultLines(ScoreReadingFaults(*view, "")), "");
    ExpectEditRepaintsAll(
        view, "durations-respaced",
        [&] {
            MarkPageBand(*view, Point{-kHandsBand, -kHandsBand}, Point{kHandsBand, kHandsBand});
            EXPECT_TRUE(DriveModalDialog<DCambiaDurate>(
                [&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
                [](DCambiaDurate& dialog) {
                    ClickItem(dialog, DCambiaDurate::kValueButtons[kEighthButton]);
                    ClickItem(dialog, ui::kIdOk);
                }));
        },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
    EXPECT_EQ(Looks().front(), "8 Quarto F 0 S");
    EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "")), "");
}
