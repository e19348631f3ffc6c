// "Ajouter une barre", "Supprimer une barre" and "Inverser les barres"
// through the command route, undone and redone byte for byte, and the line
// arithmetic on runs of markers.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "edit/notes/BeamLineCommands.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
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
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <vector>

namespace {

class BeamLineCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("beams.zun");
        // Four sixteenths under one beam in the first measure, four
        // thirty-seconds in the second.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            for (int m = 0; m < 2; ++m) {
                Measure* measure = score.MeasuresOf(0).at(m);
                score.Clef(&port, measure, 0, ClafKinds::kTreble);
                std::vector<BeamSymbol*> run;
                for (int32_t x : {100, 300, 500, 700}) {
                    ChordSpec spec;
                    spec.x = x, spec.value = m == 0 ? 16 : 32, spec.steps = {4};
                    run.push_back(Children<ChordSymbolStemRel>(score.Chord(&port, measure, spec)).Next());
                }
                score.BeamOver(&port, run, BeamSpec{});
            }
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
    // The markers of the page's chords in order.
    std::vector<BeamMarker*> Markers() {
        std::vector<BeamMarker*> markers;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                                Stem* stem = StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next());
                                for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                                    if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                                        markers.push_back(marker);
                            }
        return markers;
    }
    std::vector<int> Values() {
        std::vector<int> values;
        for (BeamMarker* marker : Markers())
            values.push_back(marker->GetBeamValue());
        return values;
    }
    std::string Sides() {
        std::string sides;
        for (BeamMarker* marker : Markers())
            sides += static_cast<char>(marker->GetSide());
        return sides;
    }
    void InStep(const std::function<void()>& change) {
        MemoryManager::Instance()->BeginEdit();
        change();
        MemoryManager::Instance()->EndEdit();
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(BeamLineCommandsTest, TheCommandsChangeEveryMarkedBeamInOneStepUndoneAndRedoneByteForByte) {
    const std::vector<int> built = Values();
    // The last marker of a beam has no line going on from it.
    ASSERT_EQ(built, (std::vector<int>{16, 16, 16, 8, 32, 32, 32, 8}));
    const std::string sides = Sides();
    const struct {
        int command;
        std::vector<int> values;
    } cases[] = {
        // The first is halved three times, the second twice, the third once.
        {kCmdSubgroupRemoveBeam, {8, 8, 8, 8, 8, 8, 16, 8}},
        // Already at their note value: nothing to add.
        {kCmdSubgroupAddBeam, {16, 16, 16, 8, 32, 32, 32, 8}},
        {kCmdSubgroupInvertBeams, {16, 16, 16, 8, 32, 32, 32, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(app->EvaluateCommand(c.command).enabled);
        SelectThePage();
        const std::vector<uint8_t> before = Bytes();
        ASSERT_TRUE(RunCommand(c.command));
        EXPECT_EQ(Values(), c.values);
        if (c.command == kCmdSubgroupInvertBeams) {
            std::string inverted = sides;
            for (char& side : inverted)
                side = side == 'L' ? 'R' : 'L';
            EXPECT_EQ(Sides(), inverted);
        }
        const std::vector<uint8_t> after = Bytes();
        // A command that finds nothing to change makes no step: the Undo
        // offered is still the one before it.
        if (after == before) continue;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

TEST_F(BeamLineCommandsTest, LinesComeBackUpToTheNoteValueAndNeverWrap) {
    std::vector<BeamMarker*> markers = Markers();
    const std::vector<BeamMarker*> sixteenths(markers.begin(), markers.begin() + 4);
    InStep([&] {
        for (BeamMarker* marker : sixteenths)
            marker->SetBeamValue(8);
        ModifyBeamLines(sixteenths, 1);
    });
    EXPECT_EQ(Values(), (std::vector<int>{16, 16, 16, 8, 32, 32, 32, 8}));
    // A lone marker of a beam changes nothing; step 0 nothing either.
    InStep([&] {
        ModifyBeamLines({markers[0]}, -1);
        ModifyBeamLines(sixteenths, 0);
    });
    EXPECT_EQ(Values(), (std::vector<int>{16, 16, 16, 8, 32, 32, 32, 8}));
    // Markers of two beams never count each other.
    InStep([&] { ModifyBeamLines({markers[3], markers[4]}, -1); });
    EXPECT_EQ(Values(), (std::vector<int>{16, 16, 16, 8, 32, 32, 32, 8}));
    // A 128th at five lines followed by another marker of its beam stays at
    // five lines: no wrap round to one.
    InStep([&] {
        for (int i : {4, 5}) {
            markers[i]->SetNoteValue(128);
            markers[i]->SetBeamValue(128);
        }
        ModifyBeamLines({markers[4], markers[5]}, 1);
    });
    EXPECT_EQ(markers[4]->GetBeamValue(), 128);
}

// A side byte other than 'L' or 'R' (a damaged file: the beam draws nothing
// for it) is left as it is by "Inverser les barres"; the others turn.
TEST_F(BeamLineCommandsTest, InvertingLeavesADamagedSideByteAndTurnsTheOthers) {
    std::vector<BeamMarker*> markers = Markers();
    InStep([&] {
        markers[0]->SetSide(0);
        markers[1]->SetSide(BeamMarker::kLeft);
        markers[2]->SetSide(BeamMarker::kRight);
        InvertBeamSides({markers[0], markers[1], markers[2]});
    });
    EXPECT_EQ((std::vector<int>{markers[0]->GetSide(), markers[1]->GetSide(), markers[2]->GetSide()}),
              (std::vector<int>{0, BeamMarker::kRight, BeamMarker::kLeft}));
}
