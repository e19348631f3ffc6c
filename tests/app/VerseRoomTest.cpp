// Verses keep their room under the voice: the wizard's voice over a piano
// ("voix"), four measures a system, notes clicked into the voice and the
// piano's right hand (a chord reaching a ledger line over the treble staff),
// three verses typed into "Insertion de paroles" and laid with the lyric tool
// under the voice's first measure. Read on the drawn page as a singer and a
// pianist read it, the ink of every verse stays clear of the ink of the
// piano's staff lines and chords, and no system reaches into the next, at
// every door that brings verses: the lyric tool, "Coller" into the next
// system, Undo and Redo, a file written with its verses over the piano
// opened again, and "Attributs de portée" setting the voice's "Distance de
// la portée inférieure" back to what it was. The pages are kept as
// build/artifacts/verse-room-*.png, the song written before its verses had
// room as build/artifacts/verse-room-older.zun.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ObjectInk.h"
#include "PartExtractingShell.h"
#include "ShellClicks.h"
#include "support/PageInk.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/DLiricheMFC.h"
#include "dialogs/commands/DNomiSize.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/D_Nuovo_Sub_B.h"
#include "dialogs/options/Nuovo.h"
#include "display/InsertionCaret.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/marks/Liriche.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "tools/insert/PaletteToolState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr const char* kVerseRoomMeasures = "4"; // a system
constexpr const char* kVerseRoomSystems = "3";  // a page
constexpr const char* kManySystems = "7";
// The staves of the wizard's "voix": the voice, the piano's treble and bass.
constexpr int kVerseRoomVoice = 0;
constexpr int kVerseRoomTreble = 1;
// The text palette's lyric item.
constexpr int16_t kVerseRoomLyricItem = 2;
// Where a note is clicked: this far left of its measure's bar line, page units.
constexpr int32_t kVerseRoomBeforeBarLine = 80;
// The voice's distance to the staff below as the wizard gives it.
constexpr const char* kWizardDistance = "500";

const char* const kVerseRoomVerses[] = {"Sing/now/the/morn", "Hear/how/the/mea", "All/the/green/val"};

struct VerseRoomNote {
    int measure; // from 0
    int staff;
    CommandId tool;
    int16_t step; // 1 the bottom line
};

// The voice's first measure low in its staff, and the right hand's half notes
// on the top line and on the ledger line over it.
const VerseRoomNote kVerseRoomNotes[] = {
    {0, kVerseRoomVoice, kCmdToolQuarterNote, 3}, {0, kVerseRoomVoice, kCmdToolQuarterNote, 4},
    {0, kVerseRoomVoice, kCmdToolQuarterNote, 5}, {0, kVerseRoomVoice, kCmdToolQuarterNote, 6},
    {0, kVerseRoomTreble, kCmdToolHalfNote, 9},   {0, kVerseRoomTreble, kCmdToolHalfNote, 11},
};

class VerseRoomTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
    }
    void TearDown() override {
        ResetPaletteToolState();
        PartExtractingShell::TearDown();
    }

    // "Nouveau": the voice over a piano, four measures a system, three systems a page.
    void NewSong(const char* systemsAPage = kVerseRoomSystems) {
        QTimer::singleShot(0, [systemsAPage] {
            if (auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget())) {
                ClickItem(wizard->StavesPage(), D_Nuovo_Sub_A::kVoice);
                wizard->SystemsPage().SetItemText(D_Nuovo_Sub_B::kMeasures, kVerseRoomMeasures);
                wizard->SystemsPage().SetItemText(D_Nuovo_Sub_B::kSystems, systemsAPage);
                wizard->OnOK();
            }
        });
        ASSERT_TRUE(RunCommand(kCmdFileNew));
        QCoreApplication::processEvents();
        view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        Show();
    }
    void Show() {
        view->resize(1400, 1000);
        ASSERT_TRUE(RunCommand(kCmdZoomFitWidth));
        Settle();
    }
    void Settle() {
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    Document* Score() { return view->WindowZuna::GetDocument(); }
    // The pages the tool bar's page list offers.
    int PagesListed() const { return frame->Toolbar()->PageCombo()->count(); }
    Measure* MeasureAt(int index) { return DocumentMeasures(Score()).at(size_t(index)); }
    static Staff* StaffOf(System* system, int index) {
        for (Staff* staff : SystemStaffIterator(system))
            if (index-- == 0) return staff;
        return nullptr;
    }
    static MeasureStaff* CellOf(Measure* measure, int index) {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (index-- == 0) return cell;
        return nullptr;
    }
    void Click(int32_t h, int32_t v) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
        Settle();
    }
    // The note's value chosen on the notes palette, then a click on its staff
    // just before its measure's bar line, at its step.
    void ClickNote(const VerseRoomNote& note) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), note.tool));
        Measure* measure = MeasureAt(note.measure);
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = StaffOf(system, note.staff);
        ASSERT_NE(staff, nullptr);
        Click(view->GetPage()->GetLeftMargin() + measure->GetRight() - system->GetLeft() -
                  kVerseRoomBeforeBarLine,
              system->GetTop() + staff->GetBottom() - (note.step - 1) * staff->GetLineSpace() / 2);
    }
    // The verse typed into "Insertion de paroles" (the lyric item's double
    // click): the lyric tool is chosen with it.
    void TypeVerse(const char* verse) {
        ASSERT_TRUE(RunCommand(kCmdPaletteText));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText));
        QToolButton* button = PaletteItemButton(palette, kToolText, kVerseRoomLyricItem);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        ASSERT_TRUE(DriveModalDialog<DLiricheMFC>([palette] { palette->OnPaletteDoubleClick(); },
                                                  [verse](DLiricheMFC& dialog) {
                                                      dialog.SetItemText(DLiricheMFC::kTextField, verse);
                                                      ClickItem(dialog, ui::kIdOk);
                                                  }));
    }
    // The lyric tool clicked on the head of the voice's first note.
    void SingOnTheFirstNote() {
        Note* first = FirstVoiceNote(MeasureAt(0));
        ASSERT_NE(first, nullptr);
        ClickNoteHead(view, first);
        Settle();
    }
    void SingVerse(const char* verse) {
        TypeVerse(verse);
        SingOnTheFirstNote();
    }
    static Note* FirstVoiceNote(Measure* measure) {
        Voice* voice = Children<MeasureStaffVoiceRel>(CellOf(measure, kVerseRoomVoice)).Next();
        if (!voice) return nullptr;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
        return nullptr;
    }
    void WriteSong(const char* systemsAPage = kVerseRoomSystems) {
        NewSong(systemsAPage);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        for (const VerseRoomNote& note : kVerseRoomNotes)
            ClickNote(note);
        for (const char* verse : kVerseRoomVerses)
            SingVerse(verse);
    }
    // The first measure (the voice with its verses, and the piano) copied.
    void CopyTheFirstMeasure() {
        Measure* first = MeasureAt(0);
        System* system = SystemMeasureRel::GetSystem(first);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        const int32_t left = view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, system->GetTop() - system->GetHeight()},
                     Point{left + first->GetWidth() - 1, system->GetBottom()});
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
    }
    // What was copied pasted at the first measure of the system of that
    // index (from 0, in score order), its page shown.
    void PasteIntoSystem(size_t index) {
        const std::vector<System*> systems = DocumentSystems(Score());
        ASSERT_LT(index, systems.size());
        System* system = systems[index];
        Measure* target = Children<SystemMeasureRel>(system).Next();
        ASSERT_NE(target, nullptr);
        Page* page = PageSystemRel::GetPage(system);
        view->ShowPage(page->GetNumber());
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
            view->GetCaret()->MoveTo(view->GetPort(), Score(), page,
                                     page->GetLeftMargin() + target->GetLeft() - system->GetLeft() + 1,
                                     system->GetTop() + StaffOf(system, kVerseRoomVoice)->GetBottom());
            view->GetCaret()->Enable();
        }
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        Settle();
    }

    // Where a syllable of a verse meets the piano's treble staff lines or one
    // of its chords in the same system, drawn as printed, one line each.
    std::vector<std::string> VersesOnThePiano() {
        std::vector<std::string> faults;
        for (Measure* measure : DocumentMeasures(Score())) {
            System* system = SystemMeasureRel::GetSystem(measure);
            Page* page = PageSystemRel::GetPage(system);
            Staff* treble = StaffOf(system, kVerseRoomTreble);
            std::vector<std::pair<std::string, DrawPatch*>> piano{{"the treble staff's lines", treble}};
            for (Voice* voice : Children<MeasureStaffVoiceRel>(CellOf(measure, kVerseRoomTreble)))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        if (ChordSymbol* drawn = ChordSymbolChordRel::GetChordSymbol(chord))
                            piano.emplace_back("a treble chord", drawn);
            std::vector<ObjectInk> pianoInk;
            for (const auto& named : piano)
                pianoInk.push_back(ObjectInk::Of(page, named.second));
            for (Voice* voice : Children<MeasureStaffVoiceRel>(CellOf(measure, kVerseRoomVoice)))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
                        auto* lyric = dynamic_cast<Liriche*>(attribute);
                        if (!lyric) continue;
                        const ObjectInk syllable = ObjectInk::Of(page, lyric);
                        if (syllable.box.isEmpty())
                            faults.push_back("\"" + std::string(lyric->GetText()) + "\" draws nothing");
                        for (size_t i = 0; i < piano.size(); ++i)
                            if (const int shared = ObjectInk::Shared(syllable, pianoInk[i]))
                                faults.push_back("\"" + std::string(lyric->GetText()) + "\" of measure " +
                                                 std::to_string(measure->GetNumber()) + " meets " +
                                                 piano[i].first + " (" + std::to_string(shared) + " pixels)");
                    }
        }
        return faults;
    }
    // The verses clear of the piano, and the pages read back clean (no
    // system reaching into another, nothing off the paper).
    std::string Faults(const std::string& stage) {
        std::vector<std::string> faults = VersesOnThePiano();
        for (std::string& fault : faults)
            fault = stage + ": " + fault;
        for (const std::string& fault :
             ScoreReadingFaults(*view, stage + ": ", page_reading::PageLayout::kProgramChosen))
            faults.push_back(fault);
        KeepPage("verse-room-" + stage + ".png");
        return FaultLines(faults);
    }
    void KeepPage(const std::string& name) {
        Settle();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(
            view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/" + QString::fromStdString(name)));
    }
    // The voice's group's distance to the staff below set in "Attributs de
    // portée", opened as the staff lists open it.
    void SetVoiceDistance(const char* distance) {
        System* system = SystemMeasureRel::GetSystem(MeasureAt(0));
        AllStaff* voice = Children<SystemStaffRel>(system).Next()->GetAllStaff();
        TaskStaff::SetStaffDialogContext(Score(), view, voice);
        ASSERT_TRUE(DriveModalDialog<DNomiSize>([] { TaskStaff::OpenStaffAttributesDialog(false); },
                                                [distance](DNomiSize& dialog) {
                                                    dialog.SetItemText(DNomiSize::kDistanceField, distance);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
        Settle();
    }

    // The tool bar's voice list set to the voice (0 every voice), as chosen there.
    static void ChooseVoice(int voice) {
        QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
        voices->setCurrentIndex(voice);
        emit voices->activated(voice);
    }
    // The first note of the voice of that number on the voice staff of the measure.
    static Note* VoiceNote(Measure* measure, uint16_t number) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(CellOf(measure, kVerseRoomVoice))) {
            if (voice->GetNumber() != number) continue;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
        }
        return nullptr;
    }
    // Where two syllables meet on the drawn pages, one line each.
    std::vector<std::string> SyllablesMeeting() {
        Settle();
        std::vector<std::string> faults;
        for (Page* page : DocumentPages(Score()))
            for (const std::string& fault : InkFaults(page)) {
                const size_t meets = fault.find(" meets ");
                if (meets != std::string::npos && fault.find("Liriche") < meets &&
                    fault.find("Liriche", meets) != std::string::npos)
                    faults.push_back(fault);
            }
        return faults;
    }

    CZunaWinView* view = nullptr;
};

// The doors that bring verses to the voice's second voice beside the first;
// whether the window then shows the piano as well as the voice.
struct SecondVoiceDoor {
    const char* name;
    void (*sing)(VerseRoomTest&);
    bool withPiano;
};

} // namespace

TEST_F(VerseRoomTest, ThreeVersesLaidWithTheLyricToolStandClearOfThePianoThroughUndoAndRedo) {
    NewSong();
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    for (const VerseRoomNote& note : kVerseRoomNotes)
        ClickNote(note);
    SingVerse(kVerseRoomVerses[0]);
    SingVerse(kVerseRoomVerses[1]);
    TypeVerse(kVerseRoomVerses[2]);
    const std::vector<uint8_t> twoVerses = SavedBytes();
    SingOnTheFirstNote();
    EXPECT_EQ(Faults("three-verses"), "");
    const std::vector<uint8_t> threeVerses = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == twoVerses);
    EXPECT_EQ(Faults("undone"), "");
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == threeVerses);
    EXPECT_EQ(Faults("redone"), "");
}

TEST_F(VerseRoomTest, VersesPastedIntoTheNextSystemStandClearOfItsPiano) {
    WriteSong();
    CopyTheFirstMeasure();
    PasteIntoSystem(1);
    EXPECT_EQ(Faults("pasted"), "");
}

// A page of five systems: the first system given three more verses by the
// lyric tool, then the others given its six verses by "Coller", grow past
// their share of the page, and the systems that no longer fit on it go on
// to the next page, none lost; the tool bar's page list shows the new page
// as the click or the paste that made it closes.
TEST_F(VerseRoomTest, SystemsGrownForTheirVersesGoOnToTheNextPage) {
    WriteSong(kManySystems);
    Page* first = DocumentPages(Score()).front();
    const int16_t held = first->GetSystemCount();
    const size_t systems = DocumentSystems(Score()).size();
    for (const char* verse : kVerseRoomVerses)
        SingVerse(verse);
    EXPECT_LT(first->GetSystemCount(), held);
    EXPECT_EQ(Faults("six-verses"), "");
    // The wizard's song has one page; the tool bar's page list counts the
    // pages the systems went on to.
    EXPECT_GT(Score()->GetPageCount(), 1);
    EXPECT_EQ(PagesListed(), Score()->GetPageCount());
    CopyTheFirstMeasure();
    for (size_t system = 1; system < size_t(first->GetSystemCount()); ++system) {
        PasteIntoSystem(system);
        EXPECT_EQ(PagesListed(), Score()->GetPageCount()) << "pasted into system " << system;
    }
    EXPECT_EQ(DocumentSystems(Score()).size(), systems);
    EXPECT_EQ(Faults("many-systems"), "");
}

TEST_F(VerseRoomTest, TheVoicesDistanceSetBackKeepsTheVersesClear) {
    WriteSong();
    SetVoiceDistance(kWizardDistance);
    EXPECT_EQ(Faults("distance"), "");
}

// A song written before its verses were given room: the piano's staves stand
// where the wizard put them, under the third verse. Opened again, the song
// reads clean, and as opened it is kept unchanged by a save and a reopening.
TEST_F(VerseRoomTest, ASongSavedWithItsVersesOverThePianoOpensWithTheirRoom) {
    WriteSong();
    {
        MemoryManager::Instance()->BeginEdit();
        for (Page* page : DocumentPages(Score()))
            for (System* system : Children<PageSystemRel>(page)) {
                MultiStaff* voice = Children<SystemStaffRel>(system).Next();
                const int32_t wizardTop = voice->GetBottom() + voice->GetAllStaff()->GetLowerDistance();
                bool below = false;
                int32_t shift = 0;
                for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
                    if (below && shift == 0) shift = entry->GetTop() - wizardTop;
                    if (below) entry->SetTop(entry->GetTop() - shift);
                    below = below || entry == voice;
                }
                system->SetHeight(system->GetHeight() - shift);
            }
        MemoryManager::Instance()->EndEdit();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("song.zun");
    ASSERT_TRUE(WriteFileBytes(path, SavedBytes()));
    // Kept for a musician to open.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    ASSERT_TRUE(WriteFileBytes(QString(ZUNA_TEST_ARTIFACTS) + "/verse-room-older.zun", SavedBytes()));
    view = OpenShownScore(path, QSize(1400, 1000));
    ASSERT_NE(view, nullptr);
    Show();
    EXPECT_EQ(Faults("reopened"), "");
    // Saved as opened and opened once more, it stands as it stood.
    const std::vector<uint8_t> opened = SavedBytes();
    const QString again = folder.filePath("again.zun");
    ASSERT_TRUE(WriteFileBytes(again, opened));
    view = OpenShownScore(again, QSize(1400, 1000));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(SavedBytes() == opened);
}

// The song's first measure given to the voice's second voice beside itself,
// by "Coller" with voice 2 chosen, or by notes clicked into voice 2 and a verse
// laid on them with the lyric tool; or pasted so in a song written before the
// verses of two voices were set apart (the second voice's verses on the
// first's), then opened again, or its voice's part extracted: the second
// voice's verses are sung under the first voice's, no syllable printed over
// another, and all of them clear of the piano.
class VersesOfASecondVoiceTest : public VerseRoomTest, public ::testing::WithParamInterface<SecondVoiceDoor> {
public:
    void PasteTheFirstMeasureIntoTheSecondVoice() {
        CopyTheFirstMeasure();
        ChooseVoice(kVerseRoomSecondVoice);
        PasteIntoSystem(0);
        ChooseVoice(kVerseRoomEveryVoice);
    }
    void SingOnTheSecondVoice() {
        ChooseVoice(kVerseRoomSecondVoice);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        for (const VerseRoomNote& note : kVerseRoomNotes)
            if (note.staff == kVerseRoomVoice) ClickNote(note);
        TypeVerse(kVerseRoomVerses[0]);
        Note* first = VoiceNote(MeasureAt(0), kVerseRoomSecondVoice);
        ASSERT_NE(first, nullptr);
        ClickNoteHead(view, first);
        Settle();
        ChooseVoice(kVerseRoomEveryVoice);
    }
    // The song as written before the verses of two voices were set apart:
    // the pasted second voice's verses put back on the first voice's.
    void PasteOverTheFirstVoicesVerses() {
        PasteTheFirstMeasureIntoTheSecondVoice();
        std::vector<Liriche*> second;
        int32_t firstHighest = INT32_MAX;
        int32_t secondHighest = INT32_MAX;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(CellOf(MeasureAt(0), kVerseRoomVoice)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                        const bool inSecond = voice->GetNumber() == kVerseRoomSecondVoice;
                        int32_t& highest = inSecond ? secondHighest : firstHighest;
                        highest = std::min(highest, lyric->GetOffset().v);
                        if (inSecond) second.push_back(lyric);
                    }
        ASSERT_FALSE(second.empty());
        MemoryManager::Instance()->BeginEdit();
        for (Liriche* lyric : second)
            lyric->SetOffset(lyric->GetOffset().h, lyric->GetOffset().v - (secondHighest - firstHighest));
        MemoryManager::Instance()->EndEdit();
    }
    // Such a song written to a file and opened again.
    void ReopenWithTheVersesOver() {
        PasteOverTheFirstVoicesVerses();
        const QString path = folder.filePath("two-voices.zun");
        ASSERT_TRUE(WriteFileBytes(path, SavedBytes()));
        view = OpenShownScore(path, QSize(1400, 1000));
        ASSERT_NE(view, nullptr);
        Show();
    }
    // The voice's part extracted from such a song, shown in its own window.
    void ExtractTheVoiceWithTheVersesOver() {
        PasteOverTheFirstVoicesVerses();
        ASSERT_TRUE(Extract(kVerseRoomVoice, folder.filePath("voice.zun")));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        view = opened->ScoreView();
        ASSERT_NE(view, nullptr);
        Show();
    }

    static constexpr int kVerseRoomEveryVoice = 0;
    static constexpr int kVerseRoomSecondVoice = 2;
    QTemporaryDir folder;
};

TEST_P(VersesOfASecondVoiceTest, StandUnderTheFirstVoicesVersesWithNoSyllableOverAnother) {
    WriteSong();
    GetParam().sing(*this);
    Note* second = VoiceNote(MeasureAt(0), kVerseRoomSecondVoice);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(ChordNoteRel::GetChord(second))).Next(),
              nullptr);
    EXPECT_EQ(FaultLines(SyllablesMeeting()), "");
    if (GetParam().withPiano) {
        EXPECT_EQ(Faults(std::string("second-voice-") + GetParam().name), "");
    }
    KeepPage(std::string("verse-room-second-voice-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Doors, VersesOfASecondVoiceTest,
    ::testing::Values(
        SecondVoiceDoor{
            "paste",
            [](VerseRoomTest& test) {
                static_cast<VersesOfASecondVoiceTest&>(test).PasteTheFirstMeasureIntoTheSecondVoice();
            },
            true},
        SecondVoiceDoor{
            "lyric_tool",
            [](VerseRoomTest& test) { static_cast<VersesOfASecondVoiceTest&>(test).SingOnTheSecondVoice(); },
            true},
        SecondVoiceDoor{"reopened",
                        [](VerseRoomTest& test) {
                            static_cast<VersesOfASecondVoiceTest&>(test).ReopenWithTheVersesOver();
                        },
                        true},
        SecondVoiceDoor{"part",
                        [](VerseRoomTest& test) {
                            static_cast<VersesOfASecondVoiceTest&>(test).ExtractTheVoiceWithTheVersesOver();
                        },
                        false}),
    [](const ::testing::TestParamInfo<SecondVoiceDoor>& info) { return std::string(info.param.name); });
