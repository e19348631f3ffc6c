// "Grouper la sélection" run through the menu route on a score of eighths
// across the middle line, a dotted rhythm, sixteenths, rests, a grace note and
// two voices: the beams it makes, the document and sound checks, the saved
// file reopened, and Undo and Redo back to the bytes.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/options/DOpzioniSottogruppi.h"
#include "edit/BeamSelections.h"
#include "edit/notes/BeamOperations.h"
#include "midi/TimelineCheck.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

class VoiceBeamingCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("beams.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 4, [](ScoreBuilder& score, GraphicPort* port) {
            std::vector<Measure*> m = score.MeasuresOf(0);
            score.Clef(port, m[0], 0, ClafKinds::kTreble);
            auto chord = [&](int measure, int32_t x, int16_t step, uint8_t value, bool grace = false) {
                ChordSpec spec;
                spec.x = x;
                spec.value = value;
                spec.steps = {step};
                spec.grace = grace;
                spec.direction = step > 5 ? 0 : 1;
                return score.Chord(port, m[size_t(measure)], spec);
            };
            auto rest = [&](int measure, int32_t x, uint8_t value) {
                RestSpec spec;
                spec.x = x;
                spec.value = value;
                return score.Rest(port, m[size_t(measure)], spec);
            };
            // Measure 1: eight eighths across the middle line.
            const int16_t steps[] = {2, 4, 6, 8, 9, 7, 5, 3};
            for (int i = 0; i < 8; ++i)
                chord(0, 60 + i * 115, steps[i], 8);
            // Measure 2: a dotted eighth and a sixteenth, an eighth, a rest, an
            // eighth, four sixteenths.
            ChordSymbol* dotted = chord(1, 50, 4, 8);
            score.Dots(port, ScoreBuilder::ChordOf(dotted), 1);
            chord(1, 160, 6, 16);
            chord(1, 270, 5, 8);
            rest(1, 380, 8);
            chord(1, 480, 7, 8);
            chord(1, 580, 8, 16);
            chord(1, 680, 9, 16);
            chord(1, 780, 10, 16);
            chord(1, 880, 3, 16);
            // Measure 3: a rest, a grace note, eighths, a quarter, a rest, an eighth.
            rest(2, 40, 8);
            chord(2, 110, 6, 8, true);
            chord(2, 190, 6, 8);
            chord(2, 320, 7, 8);
            chord(2, 450, 3, 8);
            chord(2, 600, 4, 4);
            rest(2, 750, 8);
            chord(2, 880, 5, 8);
            // Measure 4: high eighths in voice 1, low eighths in voice 2.
            std::vector<ChordSymbol*> low;
            for (int i = 0; i < 8; ++i) {
                chord(3, 60 + i * 115, 9, 8);
                ChordSpec spec;
                spec.x = 60 + i * 115;
                spec.value = 8;
                spec.steps = {1};
                spec.direction = 0;
                low.push_back(score.Chord(port, m[3], spec));
            }
            Voice* voice2 = MeasureStaffVoiceRel::NewVoice(score.MeasureStaffAt(m[3], 0), 2);
            for (ChordSymbol* cs : low) {
                VoiceSymbol* vs = ScoreBuilder::ChordOf(cs);
                VoiceVoiceSymbolRel::Unlink(vs);
                VoiceVoiceSymbolRel::Link(voice2, vs);
            }
        }));
        view = OpenShownScore(path, QSize(1200, 900));
        ASSERT_NE(view, nullptr);
        view->ClearUndo();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    Document* Doc() { return view->WindowZuna::GetDocument(); }

    // Runs the command with the whole page marked and checks what it did.
    void RunChecked(int command) {
        SCOPED_TRACE(command);
        const std::vector<uint8_t> before = SavedBytes();
        view->ClearUndo();
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(command));
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(after != before) << "nothing changed";
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        for (const std::string& f : TimelineCheck::Faults(Doc()))
            ADD_FAILURE() << "timeline: " << f;
        EXPECT_TRUE(ReopenedBytes(after) == after) << "reopened";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "undo";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << "redo";
    }

    // The voice symbols of voice 1 of the violin's staff in the measure.
    std::vector<VoiceSymbol*> SymbolsOf(int measureIndex) {
        std::vector<VoiceSymbol*> symbols;
        int index = 0;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (index++ == measureIndex) {
                    MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
                    Voice* voice = Children<MeasureStaffVoiceRel>(cell).Next();
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        symbols.push_back(symbol);
                }
        return symbols;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

} // namespace

// With "Compléter les sous-groupes" chosen, a subgroup that a rest opens and
// an eighth closes gets no beam: the group is asked for a note before its
// closing symbol joins it, so a beam is never begun on rests only.
TEST_F(VoiceBeamingCommandsTest, WithCompletedSubgroupsARestThenAnEighthGetNoBeam) {
    using D = DOpzioniSottogruppi;
    EXPECT_TRUE(DriveModalDialog<D>([&] { ASSERT_TRUE(RunCommand(kCmdSubgroupOptions)); },
                                    [](D& dialog) {
                                        dialog.ShowPage(1);
                                        ClickItem(dialog.Page(1), D::kFirstChoice);
                                        ClickItem(dialog, ui::kIdOk);
                                    }));
    RunChecked(kCmdBeamSelection);
    // Measure 3: rest, grace, three eighths, a quarter, a rest and an eighth.
    const std::vector<VoiceSymbol*> third = SymbolsOf(2);
    ASSERT_EQ(third.size(), 8u);
    EXPECT_EQ(FindBeamOfBeamSymbol(BeamSymbolOf(third[7])), nullptr);
    EXPECT_EQ(FindBeamOfBeamSymbol(BeamSymbolOf(third[6])), nullptr);
    EXPECT_NE(FindBeamOfBeamSymbol(BeamSymbolOf(third[0])), nullptr);
    EXPECT_EQ(FindBeamOfBeamSymbol(BeamSymbolOf(third[5])), nullptr);
}
