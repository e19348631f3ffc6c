// What a note sounds is what it shows, as the user enters and edits music in
// the started shell: a note clicked after a clef change stays after it and
// plays, exports and shows one pitch; spacing, clef insertion and deletion,
// key and meter changes, Undo and Redo leave every note's sound events as its
// notation reads; the export changes nothing in the score; notes entered
// after a dynamic take its velocity as opening gives it; a note after six
// triplet eighths starts on the third beat.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartExtractingShell.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"
#include "StructureCommandShell.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "app/TaskExport.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "dialogs/commands/Estrai.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "dialogs/commands/TempoBattuta.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/MeasureMoments.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/TimelineCheck.h"
#include "midi/ZunaPlay.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MarkUp.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kSoundFollowsBass = 2;
constexpr int16_t kMiddleLine = 5;
constexpr int16_t kTrebleMiddleC = -1; // the first ledger line below: C4 under a treble clef
constexpr int32_t kMiddleC = 60;
constexpr int kPianoKind = 4; // "Dp"
constexpr int kEighthsInMeasureTwo = 6;

// The keys a port is struck with (note-ons of a velocity above 0).
class KeyPort : public SoundPort {
public:
    void SendNote(int16_t, uint8_t, uint8_t key, uint8_t velocity) override {
        if (velocity != 0) keys.insert(key);
    }
    void Reset() override {}
    std::set<int> keys;
};

// A started shell with one page of one system of two measures: the violin's
// staff carries a bass clef and is empty in measure 1; measure 2 holds six
// eighths on it.
class SoundFollowsNotationTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("bass.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& built, GraphicPort* port) {
            Measure* first = built.MeasuresOf(0).front();
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                built.Clef(port, first, staff, staff == 1 ? ClafKinds::kTreble : kSoundFollowsBass);
            for (int i = 0; i < kEighthsInMeasureTwo; ++i) {
                ChordSpec eighth;
                eighth.x = 40 + i * 120;
                eighth.value = 8;
                eighth.steps = {kMiddleLine};
                built.Chord(port, built.MeasuresOf(0).at(1), eighth);
            }
        }));
        TaskExport::SetPathChooser([this](const QString&) { return folder.filePath("out.mid"); });
    }
    void TearDown() override {
        TaskExport::SetPathChooser(nullptr);
        if (view) view->GetPort()->DeleteSelection();
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    void Open() {
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
        score = view->WindowZuna::GetDocument();
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        for (Staff* each : SystemStaffIterator(system)) {
            staff = each; // the violin's, the system's first
            break;
        }
        ASSERT_NE(staff, nullptr);
    }

    Measure* MeasureAt(int index) {
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (at++ == index) return measure;
        return nullptr;
    }
    MeasureStaff* CellAt(int index) {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(index)))
            if (cell->GetStaff() == staff) return cell;
        return nullptr;
    }
    MovingClaf* ClefChange(int index) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(CellAt(index)))
            if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) return clef;
        return nullptr;
    }
    // The notes of voice 1 of the violin's measure, in the voice's order.
    std::vector<Note*> NotesOf(int index) {
        std::vector<Note*> notes;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(CellAt(index)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    for (GenericNote* note : Children<ChordNoteRel>(chord))
                        notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    static int32_t StemX(Note* note) { return StemNoteRel::GetStem(note)->GetPlacement().x; }
    static std::vector<int> Keys(Note* note) {
        std::vector<int> keys;
        for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
            keys.push_back(event->GetPitch());
        return keys;
    }
    static NoteOn* NoteOnOf(Note* note) {
        for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
            if (auto* on = dynamic_cast<NoteOn*>(event)) return on;
        return nullptr;
    }

    void ChooseTool(int palette, int show, int tool) {
        ASSERT_TRUE(RunCommand(show));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(palette)), tool));
    }
    // A click at the fraction of the violin's measure's room for notes, on the step.
    void Click(int index, double fraction, int16_t step) {
        Measure* measure = MeasureAt(index);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t h = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          int32_t(fraction * (measure->GetWidth() - header));
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        const QPoint near = PageToDevice(view, h, v);
        // The pixel nearest the point whose page point lies on the step.
        for (int reach = 0; reach < 4; ++reach)
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    int32_t ph = near.x() + dx + view->HorizontalPosition() * view->HorizontalStep();
                    int32_t pv = near.y() + dy + view->VerticalPosition() * view->VerticalStep();
                    view->GetPort()->ScaleFromDevice(ph);
                    view->GetPort()->ScaleFromDevice(pv);
                    if (staff->StepFromY(pv - system->GetTop()) != step) continue;
                    PressAndRelease(view->viewport(), QPointF(near.x() + dx, near.y() + dy));
                    view->UpdateNow();
                    return;
                }
        ADD_FAILURE() << "no pixel on step " << step;
    }
    // The eraser on the clef change of the measure.
    void EraseClefChange(int index) {
        MovingClaf* clef = ClefChange(index);
        ASSERT_NE(clef, nullptr);
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        const SystemCrd crd(score, page, system);
        const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            ClafCrd found;
            return FindClefAt(view->GetPort(), crd, found, h - page->GetLeftMargin(), v - system->GetTop()) ==
                   clef;
        });
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
    }

    // The treble clef clicked at 55 % of measure 1, then a whole note at 75 %
    // on the treble's middle C.
    void EnterClefThenNote() {
        ChooseTool(CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolTrebleClef);
        Click(0, 0.55, kMiddleLine);
        ASSERT_NE(ClefChange(0), nullptr);
        ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolWholeNote);
        Click(0, 0.75, kTrebleMiddleC);
        ASSERT_EQ(NotesOf(0).size(), 1u);
    }

    std::vector<std::string> Faults() { return TimelineCheck::Faults(score); }

    // The keys of the note-ons with a velocity in a file this program wrote.
    static std::set<int> FileKeys(const QString& file) {
        QFile in(file);
        const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        std::set<int> keys;
        for (int i = 0; i + 2 < bytes.size(); ++i)
            if ((uint8_t(bytes[i]) & 0xF0) == 0x90 && uint8_t(bytes[i + 1]) < 0x80 && bytes[i + 2] > 0 &&
                uint8_t(bytes[i + 2]) < 0x80)
                keys.insert(uint8_t(bytes[i + 1]));
        return keys;
    }
    // The keys the player strikes, the score played to its end.
    std::set<int> PlayedKeys() {
        KeyPort port;
        ZunaPlay player;
        player.Prepare(score, &port, nullptr, ZunaPlay::kResolution);
        player.Start(0);
        for (int32_t time = 1; time < 100000 && !player.Finished(); ++time)
            player.Tick(time);
        EXPECT_TRUE(player.Finished());
        return port.keys;
    }

    QTemporaryDir folder;
    QString path;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Staff* staff = nullptr;
};

} // namespace

TEST_F(SoundFollowsNotationTest, AWholeNoteClickedAfterAClefChangeStaysAfterItAndSoundsWhatItShows) {
    Open();
    EnterClefThenNote();
    Note* note = NotesOf(0).front();
    EXPECT_GE(StemX(note), int32_t{ClefChange(0)->_x}) << "the note stays after the clef";
    EXPECT_EQ(SoundingPitch(view->GetPort(), note), kMiddleC);
    EXPECT_EQ(Keys(note), (std::vector<int>{kMiddleC, kMiddleC}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_EQ(PlayedKeys().count(kMiddleC), 1u);

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(NotesOf(0).empty());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    ASSERT_EQ(NotesOf(0).size(), 1u);
    EXPECT_EQ(Keys(NotesOf(0).front()), (std::vector<int>{kMiddleC, kMiddleC}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The export writes the keys the notes show and is no edit: the score keeps
// its bytes, is not marked changed, and Undo still takes back the last note.
TEST_F(SoundFollowsNotationTest, TheExportWritesWhatTheNotesShowAndChangesNothing) {
    Open();
    EnterClefThenNote();
    const std::set<int> played = PlayedKeys();
    document->SetModified(false);
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdExportMidi));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(SavedBytes() == before);
    const std::set<int> written = FileKeys(folder.filePath("out.mid"));
    EXPECT_EQ(written.count(kMiddleC), 1u);
    EXPECT_EQ(written, played) << "the export and the playback sound the same keys";
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(NotesOf(0).empty()) << "the export made no step of its own";
}

// Each edit that may change the clef in force at a note leaves every note's
// events as its notation reads, and so do its Undo and Redo.
TEST_F(SoundFollowsNotationTest, EveryEditThatMovesNotesAcrossAClefKeepsTheirSoundInStep) {
    Open();
    const auto quarter = [&](double fraction) {
        ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterNote);
        Click(0, fraction, kMiddleLine);
    };
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"a treble clef change",
         [&] {
             ChooseTool(CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolTrebleClef);
             Click(0, 0.55, kMiddleLine);
         }},
        {"a quarter before the clef", [&] { quarter(0.10); }},
        {"a second one", [&] { quarter(0.30); }},
        {"a third one", [&] { quarter(0.45); }},
        // Spacing moves the third quarter past the clef.
        {"a fourth one between the first two", [&] { quarter(0.15); }},
        {"an alto clef before the clef change",
         [&] {
             ChooseTool(CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolAltoClef);
             Click(0, 0.40, kMiddleLine);
         }},
        {"a key",
         [&] {
             EXPECT_TRUE(DriveModalDialog<DAlterazioniChiave>(
                 [&] { RunCommand(kCmdKeySignature); },
                 [](DAlterazioniChiave& dialog) {
                     auto* arrows =
                         static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
                     arrows->UpArrow()->click();
                     ClickItem(dialog, ui::kIdOk);
                 }));
         }},
        {"a meter",
         [&] {
             EXPECT_TRUE(
                 DriveModalDialog<DTempoBattuta>([&] { RunCommand(kCmdTimeSignature); },
                                                 [](DTempoBattuta& dialog) {
                                                     dialog.SetItemText(MeasureRangeFields::kToField, "2");
                                                     ClickItem(dialog, DTempoBattuta::kMeterButtons[3]);
                                                     ClickItem(dialog, ui::kIdOk);
                                                 }));
         }},
        {"the clef change erased", [&] { EraseClefChange(0); }},
    };
    for (const auto& step : edits) {
        step.edit();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step.name;
        ASSERT_TRUE(RunCommand(kCmdEditUndo)) << step.name;
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step.name << ", undone";
        ASSERT_TRUE(RunCommand(kCmdEditRedo)) << step.name;
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step.name << ", redone";
    }
    EXPECT_EQ(NotesOf(0).size(), 4u);
}

// Notes entered after a "p" play at the velocity of a piano, as the notes that
// were there before them do and as opening the saved score gives every note.
TEST_F(SoundFollowsNotationTest, NotesEnteredAfterADynamicTakeItsVelocity) {
    Open();
    ChooseTool(CMainFrame::kDynamics, kCmdPaletteDynamics, kCmdToolDynamicsFirst + kPianoKind - 1);
    Click(0, 0.0, -3);
    Dinamiche* mark = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(CellAt(0)))
        if (auto* each = dynamic_cast<Dinamiche*>(symbol)) mark = each;
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(std::string(mark->GetGlyph()->GetName()), "Dp");
    ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterNote);
    for (double fraction : {0.30, 0.60, 0.90})
        Click(0, fraction, kMiddleLine);

    const int16_t piano = DynamicVelocity(score, kPianoKind);
    std::vector<Note*> notes = NotesOf(0);
    ASSERT_EQ(notes.size(), 3u);
    const std::vector<Note*> before = NotesOf(1);
    notes.insert(notes.end(), before.begin(), before.end());
    for (Note* note : notes) {
        ASSERT_NE(NoteOnOf(note), nullptr);
        EXPECT_EQ(NoteOnOf(note)->GetVelocity(), piano);
    }
    // What opening gives every note is what the notes have.
    const std::vector<std::string> entered = TimelineCheck::Dump(score);
    MemoryManager::Instance()->BeginEdit();
    ApplyEveryDynamicVelocity(score);
    MemoryManager::Instance()->EndEdit();
    EXPECT_EQ(TimelineCheck::Dump(score), entered);
}

// Six eighths made a triplet run take half the measure: a quarter clicked
// after them starts on beat 3, clock 0.
TEST_F(SoundFollowsNotationTest, AQuarterAfterSixTripletEighthsStartsOnTheThirdBeat) {
    Open();
    MarkWholePage(*view);
    EXPECT_TRUE(
        DriveModalDialog<DGruppiIrregolari>([&] { RunCommand(kCmdTuplets); },
                                            [](DGruppiIrregolari& dialog) {
                                                dialog.SetItemText(DGruppiIrregolari::kFirstField, "3");
                                                dialog.SetItemText(DGruppiIrregolari::kSecondField, "2");
                                                ClickItem(dialog, ui::kIdOk);
                                            }));
    ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterNote);
    Click(1, 0.93, kMiddleLine + 1);
    const std::vector<Note*> notes = NotesOf(1);
    ASSERT_EQ(notes.size(), size_t(kEighthsInMeasureTwo + 1));
    NoteOn* on = NoteOnOf(notes.back());
    ASSERT_NE(on, nullptr);
    MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(on);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetBeat(), 3);
    EXPECT_EQ(mark->GetClock(), 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A ratio that lengthens the marked notes past their 3/4 is refused, and the
// user is told why instead of seeing nothing happen.
TEST_F(SoundFollowsNotationTest, ATupletThatWouldOverfillTheMeasureIsRefusedWithAMessage) {
    Open();
    MarkWholePage(*view);
    const std::vector<std::string> heard = TimelineCheck::Dump(score);
    EXPECT_TRUE(
        DriveModalDialog<DGruppiIrregolari>([&] { RunCommand(kCmdTuplets); },
                                            [](DGruppiIrregolari& dialog) {
                                                dialog.SetItemText(DGruppiIrregolari::kFirstField, "2");
                                                dialog.SetItemText(DGruppiIrregolari::kSecondField, "3");
                                                ClickItem(dialog, ui::kIdOk);
                                            }));
    EXPECT_EQ(TimelineCheck::Dump(score), heard);
    EXPECT_EQ(messages, std::vector<std::string>{"Tuplet 2:3 refusé : les notes marquées dépasseraient la "
                                                 "durée de leur mesure."});
}

// A clef change at the first place of a measure inside a system, an alto
// clef before two notes. Each command that brings the measure to a system's
// start gives it the line's clef there, and every note still sounds what its
// clef in force gives: the alto clef, which follows the line's clef. Before,
// the line's clef was put after the change at the same place, was read as
// the clef in force, and the notes sounded as the alto clef reads them while
// the treble clef was in force by the rule.
class ClefChangeAtSystemStartTest : public StructureCommandShell {
protected:
    static constexpr uint8_t kAlto = 8;
    static constexpr int32_t kChangeSize = 80;
    static constexpr int16_t kSteps[] = {3, 9};
    static constexpr int32_t kNoteXs[] = {100, 500};

    void Change(ScoreBuilder& built, GraphicPort* port) override {
        Measure* second = built.MeasuresOf(0).at(1);
        DocStaff* violin = Children<DocumentDocStaffRel>(built.GetDocument()).Next();
        MeasureStaffMeasStaffSymRel::NewMovingClaf(
            DocMeasureStaffRel::FindMeasureStaff(second, violin),
            AcquireFontSymbol(port, built.GetDocument(), ClafKinds::GlyphName(kAlto)), kAlto, 0, kChangeSize,
            0, ClafKinds::Y(kAlto));
        for (size_t i = 0; i < std::size(kNoteXs); ++i) {
            ChordSpec chord;
            chord.x = kNoteXs[i], chord.steps = {kSteps[i]};
            built.Chord(port, second, chord);
        }
    }
};

TEST_F(ClefChangeAtSystemStartTest, NotesAfterAClefChangeKeepTheirSoundWhenTheirMeasureStartsASystem) {
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"one measure a system",
         [this] {
             RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
                 dialog.SetItemText(LayoutCountFields::kCountField, "1");
                 Click(dialog, LayoutCountFields::kAll);
                 Click(dialog, ui::kIdOk);
             });
         }},
        {"the first measure removed", [this] { RemoveMeasures(1, 1); }},
    };
    ASSERT_EQ(TimelineCheck::Faults(score), std::vector<std::string>{});
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        command.run();
        // The measure with the change now starts a system, with the line's clef.
        Measure* moved = nullptr;
        for (System* system : Systems())
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (dynamic_cast<MovingClaf*>(symbol)) moved = measure;
        ASSERT_NE(moved, nullptr);
        ASSERT_EQ(Children<SystemMeasureRel>(SystemMeasureRel::GetSystem(moved)).Next(), moved)
            << "the measure does not start a system";
        EXPECT_EQ(TimelineCheck::Faults(score), std::vector<std::string>{});
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(TimelineCheck::Faults(score), std::vector<std::string>{}) << "undone";
    }
}

// Notes clicked around clef changes inside the measures of an extracted
// part, with symbols, erasures and durations among them, each followed by a
// command that lays the measures out anew ("Espacement", "Nb. de mesures par
// système", the automatic spacing). After every step every note sounds what
// its clef in force gives (the timeline check), and every clef change stands
// between the notes struck before it and those struck after it. Before, a
// note laid out past a clef change kept the key of the clef it was clicked
// under: "measure 6 voice 1 symbol 1: key -219, expected -229".
class ClefChangesLaidOutAnewTest : public PartExtractingShell {
protected:
    static constexpr unsigned kSeeds = 3;
    static constexpr int kSteps = 30;
    // What a step draws: note values, then the other kinds of step.
    static constexpr int kNoteValues[] = {kCmdToolQuarterNote, kCmdToolEighthNote, kCmdToolHalfNote,
                                          kCmdTool16thNote, kCmdToolWholeNote};
    enum Step : unsigned {
        kNote = 0,
        kClef = 5,
        kSymbol,
        kSpacing,
        kEraser = 10,
        kPerSystem,
        kAutoSpacing,
        kDurations,
        kKinds
    };
    static constexpr int kMostPerSystem = 5;
    static constexpr unsigned kSymbols2 = 4;
    static constexpr size_t kFirstDurationButton = 2, kDurationButtons = 6;
    static constexpr double kSameTime = 1e-9;
    static constexpr QSize kViewSize{700, 900};

    // Each clef change whose place puts it after a note struck at or after
    // the time of a note it stands before.
    static std::vector<std::string> SideFaults(Document* score) {
        std::vector<std::string> faults;
        for (Page* page : Children<DocumentPageRel>(score))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                        std::vector<std::pair<int32_t, double>> chords;
                        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                            double time = 0;
                            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                                const bool grace = MeasureMoments::IsGraceChord(symbol);
                                if (auto* chord = dynamic_cast<Chords*>(symbol);
                                    chord && !grace && chord->GetChordSymbol())
                                    chords.emplace_back(chord->GetChordSymbol()->GetX(), time);
                                if (!grace) time += SymbolDuration(symbol);
                            }
                        }
                        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                            if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) {
                                double before = -1, after = std::numeric_limits<double>::max();
                                for (const auto& [x, time] : chords)
                                    (x <= clef->_x ? before : after) =
                                        x <= clef->_x ? std::max(before, time) : std::min(after, time);
                                if (before >= after - kSameTime)
                                    faults.push_back("measure " + std::to_string(measure->GetNumber()) +
                                                     " clef change at " + std::to_string(clef->_x));
                            }
                    }
        return faults;
    }

    std::mt19937 generator;
    unsigned Draw(unsigned n) { return unsigned(generator() % n); }
    void Tool(int palette, int show, int command) {
        if (!frame->Palette(palette)->isVisible()) RunCommand(show);
        PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(palette)), command);
        RunCommand(kCmdCursorInsert);
    }
    // A click at a drawn point of the view.
    void Click(CZunaWinView* view) {
        PressAndRelease(view->viewport(), QPointF(Draw(unsigned(view->viewport()->width())),
                                                  Draw(unsigned(view->viewport()->height()))));
        view->UpdateNow();
    }
    // Runs one drawn step in the part; returns what it was.
    std::string RunStep(CZunaWinView* part, Document* score) {
        const unsigned kind = Draw(kKinds);
        if (kind < kClef) {
            Tool(CMainFrame::kNotes, kCmdPaletteNotes, kNoteValues[Draw(std::size(kNoteValues))]);
            Click(part);
            return "note";
        }
        if (kind == kClef) {
            Tool(CMainFrame::kClefs, kCmdPaletteClefs, Draw(2) ? kCmdToolAltoClef : kCmdToolTrebleClef);
            Click(part);
            return "clef";
        }
        if (kind == kSymbol) {
            Tool(CMainFrame::kSymbols2, kCmdPaletteSymbols2, kCmdToolSymbols2First + int(Draw(kSymbols2)));
            Click(part);
            return "symbol";
        }
        if (kind == kEraser) {
            RunCommand(kCmdCursorEraser);
            Click(part);
            return "eraser";
        }
        RunCommand(kCmdCursorArrow);
        if (kind == kPerSystem) {
            const int count = 1 + int(Draw(kMostPerSystem));
            DriveModalDialog<DBattutePerSistema>([&] { RunCommand(kCmdMeasuresPerSystem); },
                                                 [count](DBattutePerSistema& dialog) {
                                                     dialog.SetItemText(LayoutCountFields::kCountField,
                                                                        QString::number(count));
                                                     ClickItem(dialog, LayoutCountFields::kAll);
                                                     ClickItem(dialog, ui::kIdOk);
                                                 });
            return "Nb. de mesures par système " + std::to_string(count);
        }
        if (kind == kAutoSpacing) {
            RunCommand(kCmdAutoSpacing);
            return "automatic spacing";
        }
        if (kind == kDurations) {
            MarkWholePage(*part);
            const size_t button = kFirstDurationButton + Draw(kDurationButtons);
            DriveModalDialog<DCambiaDurate>([&] { RunCommand(kCmdChangeDurations); },
                                            [button](DCambiaDurate& dialog) {
                                                ClickItem(dialog, DCambiaDurate::kValueButtons[button]);
                                                ClickItem(dialog, ui::kIdOk);
                                            });
            part->GetPort()->DeleteSelection();
            return "Changer les durées";
        }
        SpaceMeasures(*app, int16_t(LastMeasureNumber(score)), Draw(2));
        return "Espacement";
    }
};

TEST_F(ClefChangesLaidOutAnewTest, NotesSoundTheirClefInForceAndStandOnTheirSideOfItsChange) {
    QTemporaryDir folder;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        generator.seed(seed);
        const QString copy = folder.filePath(QString("duo-%1.zun").arg(seed));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(copy));
        ASSERT_NE(document, nullptr);
        CZunaWinView* view = document->ScoreView();
        view->resize(kViewSize);
        view->UpdateNow();
        Tool(CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolAltoClef);
        Click(view);
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        TaskEstrazione::SetSavePathChooser([&] { return folder.filePath(QString("part-%1.zun").arg(seed)); });
        ASSERT_TRUE(DriveModalDialog<DEstrai>([this] { ASSERT_TRUE(RunCommand(kCmdPartExtraction)); },
                                              [&](DEstrai& dialog) {
                                                  auto* list = qobject_cast<QListWidget*>(
                                                      dialog.Item(DEstrai::kStaffList).Widget());
                                                  list->item(0)->setSelected(true);
                                                  list->item(1)->setSelected(true);
                                                  ClickItem(dialog, ui::kIdOk);
                                              }));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* part = opened->ScoreView();
        ASSERT_NE(part, view);
        part->resize(kViewSize);
        RunCommand(kCmdZoomFitPage);
        part->UpdateNow();
        Document* score = part->WindowZuna::GetDocument();
        for (int step = 0; step < kSteps; ++step) {
            const std::string what = RunStep(part, score);
            RunCommand(kCmdCursorArrow);
            const std::vector<std::string> faults = TimelineCheck::Faults(score);
            EXPECT_EQ(faults, std::vector<std::string>{}) << "step " << step << ": " << what;
            EXPECT_EQ(SideFaults(score), std::vector<std::string>{}) << "step " << step << ": " << what;
            if (!faults.empty()) break;
        }
        part->GetPort()->DeleteSelection();
        opened->SetModified(false);
        opened->CloseDocument();
        view->GetPort()->DeleteSelection();
        document->SetModified(false);
        document->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
