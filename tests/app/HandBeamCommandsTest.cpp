// "Grouper la sélection", "Chaises" and "Tuplets" run as the menu runs them
// on a piano score: each is one edit step that Undo takes back and Redo
// gives again byte for byte; the tuplet dialog is driven through its
// controls while it runs, and Cancel changes nothing.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "edit/BeamSelections.h"
#include "edit/notes/BeamOperations.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kHandBeamCommandsTestTreble = 1;
constexpr int kHandBeamCommandsTestBass = 2;
constexpr int kEighths = 4;

// A started shell with one page of one system of two measures on the violin
// and piano staves: four eighths in each piano staff of the first measure,
// the treble's low and the bass's high, at the same places.
class HandBeamCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("piano.zun"), 1, 1, 2, [](ScoreBuilder& built, GraphicPort* port) {
                for (int i = 0; i < kEighths; ++i)
                    for (int staff : {kHandBeamCommandsTestTreble, kHandBeamCommandsTestBass}) {
                        ChordSpec spec;
                        spec.docStaff = staff;
                        spec.x = 100 + i * 220;
                        spec.value = 8;
                        spec.steps = {int16_t(staff == kHandBeamCommandsTestTreble ? 3 : 7)};
                        spec.direction = staff == kHandBeamCommandsTestTreble ? 0 : 1;
                        built.Chord(port, built.MeasuresOf(0).front(), spec);
                    }
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("piano.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    // The chords of voice 1 of the document staff in the first measure.
    std::vector<Chords*> ChordsOf(int docStaff) {
        std::vector<Chords*> chords;
        Measure* first = FindMeasureByNumber(score, 1);
        int index = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(first)) {
            if (index++ != docStaff) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        }
        return chords;
    }
    static Stem* StemOf(Chords* chord) {
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            return StemNoteRel::GetStem(note);
        return nullptr;
    }
    static Beam* BeamOf(Chords* chord) { return FindBeamOfBeamSymbol(StemOf(chord)); }
    static Irregular* TupletOf(Chords* chord) {
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                return MarkIrregIrregRel::GetIrregular(mark);
        return nullptr;
    }

    // Runs the command with the whole page marked; the command, its Undo and
    // its Redo are compared byte for byte. Answers the bytes after the command.
    std::vector<uint8_t> RunMarkedAndUndo(int command, const std::function<void()>& check) {
        MarkWholePage(*view);
        const std::vector<uint8_t> before = SavedBytes();
        EXPECT_TRUE(app->EvaluateCommand(command).enabled);
        EXPECT_TRUE(RunCommand(command));
        check();
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
        EXPECT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after);
        check();
        return after;
    }

    // Runs the tuplet command with the dialog driven by the action.
    void RunTuplets(const std::function<void(DGruppiIrregolari&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<DGruppiIrregolari>([&] { done = RunCommand(kCmdTuplets); }, action));
        EXPECT_TRUE(done);
    }
    static void Type(ui::Dialog& dialog, int field, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.Item(field).Widget());
        edit->selectAll();
        edit->insert(QString::fromUtf8(text));
    }
    IrregPref* Record() { return DocumentPreferencesRel::Get<IrregPref>(score); }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

} // namespace

TEST_F(HandBeamCommandsTest, GrouperLaSelectionBeamsEachStaffsEighthsAndTheSecondRunTakesThemAway) {
    RunMarkedAndUndo(kCmdBeamSelection, [&] {
        for (int staff : {kHandBeamCommandsTestTreble, kHandBeamCommandsTestBass}) {
            const std::vector<Chords*> chords = ChordsOf(staff);
            ASSERT_EQ(chords.size(), size_t(kEighths));
            Beam* beam = BeamOf(chords.front());
            ASSERT_NE(beam, nullptr);
            EXPECT_FALSE(beam->IsCrossBeam());
            for (Chords* chord : chords)
                EXPECT_EQ(BeamOf(chord), beam);
        }
    });
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    for (int staff : {kHandBeamCommandsTestTreble, kHandBeamCommandsTestBass})
        for (Chords* chord : ChordsOf(staff))
            EXPECT_EQ(BeamOf(chord), nullptr);
}

// With sub-groups completed and no stems on rests, a group that holds only a
// rest's marker when its closing eighth is reached is no beam: rest, rest,
// eighth, then a quarter, all marked, leave every symbol unbeamed.
TEST_F(HandBeamCommandsTest, GrouperLaSelectionMakesNoBeamOfAGroupOnlyRestsBegin) {
    constexpr uint8_t kEighth = 8;
    constexpr uint8_t kQuarter = 4;
    ASSERT_TRUE(WriteBuilderScoreOnPort(folder.filePath("rests.zun"), 1, 1, 2,
                                        [&](ScoreBuilder& built, GraphicPort* port) {
                                            Measure* first = built.MeasuresOf(0).front();
                                            built.Rest(port, first, {.x = 100, .value = kEighth});
                                            built.Rest(port, first, {.x = 300, .value = kEighth});
                                            ChordSpec chord;
                                            chord.x = 500;
                                            chord.value = kEighth;
                                            built.Chord(port, first, chord);
                                            chord.x = 700;
                                            chord.value = kQuarter;
                                            built.Chord(port, first, chord);
                                        }));
    document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("rests.zun")));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    score = view->WindowZuna::GetDocument();
    auto* notes = DocumentPreferencesRel::Get<NotePref>(score);
    MemoryManager::Instance()->BeginEdit();
    notes->SetSubgroupCompletion(BeamChoice::kCompleteSubgroups);
    notes->SetSubgroupStemsOnRests(0);
    MemoryManager::Instance()->EndEdit();
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    std::string beams;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(FindMeasureByNumber(score, 1)))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                beams += dynamic_cast<Chords*>(symbol) ? 'c' : 'r';
                if (FindBeamOfBeamSymbol(BeamSymbolOf(symbol))) beams += '=';
            }
    EXPECT_EQ(beams, "rrcc");
}

TEST_F(HandBeamCommandsTest, ChaisesMergesThePianoChordsUnderACrossBeamAndSplitsThemAgain) {
    RunMarkedAndUndo(kCmdCrossStaffBeams, [&] {
        const std::vector<Chords*> upper = ChordsOf(kHandBeamCommandsTestTreble);
        const std::vector<Chords*> lower = ChordsOf(kHandBeamCommandsTestBass);
        ASSERT_EQ(upper.size(), lower.size());
        for (size_t i = 0; i < upper.size(); ++i) {
            EXPECT_EQ(StemOf(upper[i]), StemOf(lower[i])) << i;
            ASSERT_NE(BeamOf(upper[i]), nullptr);
            EXPECT_TRUE(BeamOf(upper[i])->IsCrossBeam());
            EXPECT_EQ(BeamOf(upper[i]), BeamOf(upper[0]));
        }
    });
    // The command marks nothing afterwards; the page is marked again.
    RunMarkedAndUndo(kCmdCrossStaffBeams, [&] {
        const std::vector<Chords*> upper = ChordsOf(kHandBeamCommandsTestTreble);
        const std::vector<Chords*> lower = ChordsOf(kHandBeamCommandsTestBass);
        for (size_t i = 0; i < upper.size(); ++i) {
            EXPECT_NE(StemOf(upper[i]), StemOf(lower[i])) << i;
            EXPECT_EQ(BeamOf(upper[i]), nullptr);
        }
    });
}

// Each direct command of the notes menu on the marked page of the minuet
// closes its step: no step is left open, and the command after it (on the
// page marked again) is one step that one Undo takes back alone, Redo gives
// again. Each case on a fresh copy of the minuet.
TEST_F(HandBeamCommandsTest, EachNoteCommandClosesItsStepAndTheNextOneUndoesAlone) {
    const int firsts[] = {kCmdCrossStaffBeams,
                          kCmdBeamSelection,
                          kCmdBeamOnBeat,
                          kCmdStemsUp,
                          kCmdStemsDown,
                          kCmdTies,
                          kCmdSharp,
                          kCmdFlat,
                          kCmdNatural,
                          kCmdEnharmonic,
                          kCmdSubgroupAddBeam,
                          kCmdSubgroupRemoveBeam,
                          kCmdSubgroupInvertBeams};
    for (int first : firsts) {
        SCOPED_TRACE(first);
        const QString copy = folder.filePath(QString("minuet-%1.zun").arg(first));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), copy));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(copy));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        score = view->WindowZuna::GetDocument();
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(first));
        EXPECT_FALSE(view->GetPool()->InStep()) << "the command left its step open";
        const std::vector<uint8_t> between = SavedBytes();
        // "Chaises" changes the minuet's page; after it, the stems turn.
        const int next = first == kCmdCrossStaffBeams ? kCmdStemsDown : kCmdCrossStaffBeams;
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(next));
        EXPECT_FALSE(view->GetPool()->InStep());
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_FALSE(after == between) << next << " changed nothing";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == between) << "one Undo took back more than the command after " << first;
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after);
        view->GetPort()->DeleteSelection();
    }
}

TEST_F(HandBeamCommandsTest, TupletsFromTheDialogAreOneStepAndBecomeTheDefaults) {
    MarkWholePage(*view);
    const std::vector<uint8_t> before = SavedBytes();
    EXPECT_TRUE(app->EvaluateCommand(kCmdTuplets).enabled);
    // Cancel changes neither the score nor the record.
    RunTuplets([](DGruppiIrregolari& dialog) {
        Type(dialog, DGruppiIrregolari::kFirstField, "5");
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_TRUE(SavedBytes() == before);

    MarkWholePage(*view);
    RunTuplets([](DGruppiIrregolari& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Tuplets");
        Type(dialog, DGruppiIrregolari::kFirstField, "5");
        Type(dialog, DGruppiIrregolari::kSecondField, "4");
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(dialog.grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/tuplets-command-dialog.png"));
        ClickItem(dialog, ui::kIdOk);
    });
    for (int staff : {kHandBeamCommandsTestTreble, kHandBeamCommandsTestBass}) {
        const std::vector<Chords*> chords = ChordsOf(staff);
        Irregular* tuplet = TupletOf(chords.front());
        ASSERT_NE(tuplet, nullptr);
        EXPECT_EQ(tuplet->GetNumerator(), 5);
        EXPECT_EQ(tuplet->GetDenominator(), 4);
        for (Chords* chord : chords)
            EXPECT_EQ(TupletOf(chord), tuplet);
    }
    EXPECT_EQ(Record()->GetRatioNotes(), 5);
    EXPECT_EQ(Record()->GetRatioTime(), 4);
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == after);

    // The next opening starts at 5:4; OK with the same ratio takes the tuplets away.
    MarkWholePage(*view);
    RunTuplets([](DGruppiIrregolari& dialog) {
        EXPECT_EQ(dialog.ItemText(DGruppiIrregolari::kFirstField), "5");
        EXPECT_EQ(dialog.ItemText(DGruppiIrregolari::kSecondField), "4");
        ClickItem(dialog, ui::kIdOk);
    });
    for (Chords* chord : ChordsOf(kHandBeamCommandsTestTreble))
        EXPECT_EQ(TupletOf(chord), nullptr);
}

// "Centrage automatique" lays the staves and systems out again and refits the
// stems of a beam across the staves, with the current window's port.
TEST_F(HandBeamCommandsTest, CentringAPageWithABeamAcrossTheStavesRefitsItsStems) {
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdCrossStaffBeams));
    for (int command : {kCmdCenterStaves, kCmdCenterSystems}) {
        ASSERT_TRUE(RunCommand(command)) << command;
        Beam* beam = BeamOf(ChordsOf(kHandBeamCommandsTestTreble).front());
        ASSERT_NE(beam, nullptr) << command;
        EXPECT_TRUE(beam->IsCrossBeam()) << command;
    }
}
