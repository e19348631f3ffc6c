// A song written as a new user writes one: "Nouveau" with the wizard's voice
// over a piano ("voix"), four measures a system; the notes clicked on the
// staves from the notes palette (quarters in the first measure, eighths
// before a half note in the second, half notes and a whole note in the
// piano); three verses laid under the voice with the lyric tool; the two
// measures copied and pasted into the next two; "Espacement" over the four.
// After every stage the page reads as a singer and a pianist read it: each
// verse's words stand apart ("of morn-", not "ofmorn-"), no flag touches the
// note after it, no note touches a bar line, nothing meets
// (support/EngravingCheck).
// The same music takes the same room: the pasted measures are as wide as the
// ones they copy, less the clef, key and meter that open the system. Undo and
// Redo of "Espacement", and the song saved and opened again, read the same.
// The pages are kept as build/artifacts/song-spacing-*.png, the song as
// build/artifacts/song-spacing.zun.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "PaletteShell.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"
#include "WizardScore.h"

#include "app/BorrowedDeviceContext.h"
#include "app/SymbolPalette.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "display/InsertionCaret.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSongMeasures = 4;
constexpr const char* kSongMeasuresText = "4";
// The staves of the wizard's "voix": the voice, the piano's treble and bass.
constexpr int kVoiceStaff = 0;
constexpr int kTrebleStaff = 1;
constexpr int kBassStaff = 2;
// Where a note is clicked: this far left of its measure's bar line, page units.
constexpr int32_t kBeforeTheBarLine = 80;
// The three verses, a syllable a note through the first two measures.
const char* const kVerses[] = {
    "Sing/of/morn-/ing/light/and/shi-/ning/day",
    "to/mea-/dows/green/so/fair/and/ev-/er",
    "Hear/how/the/birds/now/sing/a/-/long",
};
// How much wider, page units, a measure may be than the same music in
// another measure besides their headers: the rounding of shared widths.
constexpr int32_t kSameRoomSlack = 8;

struct SongNote {
    int measure; // from 0
    int staff;
    CommandId tool;
    int16_t step; // 1 the bottom line
};

// The song's notes in the order they are clicked.
const std::vector<SongNote> kSongNotes = {
    {0, kVoiceStaff, kCmdToolQuarterNote, 3}, {0, kVoiceStaff, kCmdToolQuarterNote, 4},
    {0, kVoiceStaff, kCmdToolQuarterNote, 5}, {0, kVoiceStaff, kCmdToolQuarterNote, 6},
    {1, kVoiceStaff, kCmdToolEighthNote, 5},  {1, kVoiceStaff, kCmdToolEighthNote, 5},
    {1, kVoiceStaff, kCmdToolEighthNote, 6},  {1, kVoiceStaff, kCmdToolEighthNote, 4},
    {1, kVoiceStaff, kCmdToolHalfNote, 6},    {0, kTrebleStaff, kCmdToolHalfNote, 5},
    {0, kTrebleStaff, kCmdToolHalfNote, 7},   {0, kBassStaff, kCmdToolWholeNote, 3},
    {1, kTrebleStaff, kCmdToolWholeNote, 5},  {1, kBassStaff, kCmdToolHalfNote, 3},
    {1, kBassStaff, kCmdToolHalfNote, 4},
};

class SongSpacingTest : public PaletteShell {
protected:
    // "Nouveau": the voice over a piano, four measures a system.
    CZunaWinView* NewSong() { return NewWizardScore(*app, {D_Nuovo_Sub_A::kVoice, kSongMeasuresText}); }

    Measure* MeasureNumbered(int index) {
        return DocumentMeasures(view->WindowZuna::GetDocument()).at(size_t(index));
    }
    static Staff* StaffOf(System* system, int index) {
        for (Staff* staff : SystemStaffIterator(system))
            if (index-- == 0) return staff;
        return nullptr;
    }
    void Click(int32_t h, int32_t v) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    // The note's value chosen on the notes palette, then a click on its staff
    // just before its measure's bar line, at its step.
    void ClickNote(const SongNote& note) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), note.tool));
        Measure* measure = MeasureNumbered(note.measure);
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = StaffOf(system, note.staff);
        ASSERT_NE(staff, nullptr);
        Click(view->GetPage()->GetLeftMargin() + measure->GetRight() - system->GetLeft() - kBeforeTheBarLine,
              system->GetTop() + staff->GetBottom() - (note.step - 1) * staff->GetLineSpace() / 2);
    }
    // A verse: its text prepared for the lyric tool, which is clicked on the
    // voice's first note.
    void SingVerse(const char* verse) {
        DocumentPreferencesRel::Get<LirichePref>(view->WindowZuna::GetDocument())->SetText(verse);
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kText), kCmdToolLyrics));
        ChordSymbol* first = FirstChordSymbol(view->WindowZuna::GetDocument());
        ASSERT_NE(first, nullptr);
        // Its head, at the foot of its stem.
        const Rect ink = first->GetInkBounds(view->GetPort());
        const int32_t lineSpace =
            StaffOf(Children<PageSystemRel>(view->GetPage()).Next(), kVoiceStaff)->GetLineSpace();
        Click(ink.left + lineSpace / 2, ink.bottom - lineSpace / 2);
    }
    // The voice and piano of the first two measures copied, pasted at the third.
    void CopyTheFirstTwoIntoTheNextTwo() {
        Measure* first = MeasureNumbered(0);
        Measure* second = MeasureNumbered(1);
        System* system = SystemMeasureRel::GetSystem(first);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        const int32_t left = view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, system->GetTop() - system->GetHeight()},
                     Point{left + second->GetRight() - first->GetLeft() - 1, system->GetBottom()});
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        Measure* third = MeasureNumbered(2);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
            view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(),
                                     view->GetPage()->GetLeftMargin() + third->GetLeft() - system->GetLeft() +
                                         1,
                                     system->GetTop() + StaffOf(system, kVoiceStaff)->GetBottom());
            view->GetCaret()->Enable();
        }
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        view->UpdateNow();
        QCoreApplication::processEvents();
    }

    // What a musician finds wrong on the page, led by the stage.
    std::string Faults(const std::string& stage) {
        Document* document = view->WindowZuna::GetDocument();
        std::vector<std::string> faults = ScoreEngravingFaults(document, stage + ", ");
        KeepPage("song-spacing-" + stage + ".png");
        return FaultLines(faults);
    }
    void KeepPage(const std::string& name) {
        view->UpdateNow();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(
            view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/" + QString::fromStdString(name)));
    }
    // The room the music of a measure takes: its width less its header's.
    int32_t MusicRoom(Measure* measure) {
        return measure->GetWidth() -
               MeasureHeaderWidth(view->GetPort(), measure,
                                  StaffOf(SystemMeasureRel::GetSystem(measure), 0)->GetLineSpace());
    }

    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(SongSpacingTest, EachVersesWordsStandApartInMeasuresAsWideAsTheirMusicNeeds) {
    view = NewSong();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    for (const SongNote& note : kSongNotes)
        ClickNote(note);
    EXPECT_EQ(Faults("notes"), "");

    ASSERT_TRUE(RunCommand(kCmdPaletteText));
    for (const char* verse : kVerses)
        SingVerse(verse);
    EXPECT_EQ(Faults("verses"), "");

    CopyTheFirstTwoIntoTheNextTwo();
    EXPECT_EQ(Faults("pasted"), "");

    const std::vector<uint8_t> beforeSpacing = SavedBytes();
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kSongMeasures));
    view->UpdateNow();
    EXPECT_EQ(Faults("spaced"), "");
    // The pasted measures hold the music of the first two: as they share a
    // system, they take the same room for it.
    for (int copied : {0, 1}) {
        Measure* measure = MeasureNumbered(copied);
        Measure* pasted = MeasureNumbered(copied + 2);
        if (SystemMeasureRel::GetSystem(measure) != SystemMeasureRel::GetSystem(pasted)) continue;
        EXPECT_NEAR(MusicRoom(measure), MusicRoom(pasted), kSameRoomSlack) << "measure " << copied + 1;
    }
    const std::vector<uint8_t> spaced = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == beforeSpacing);
    EXPECT_EQ(Faults("undone"), "");
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == spaced);
    EXPECT_EQ(Faults("redone"), "");

    // Kept for a musician to open.
    const QString path = QString(ZUNA_TEST_ARTIFACTS) + "/song-spacing.zun";
    ASSERT_TRUE(WriteFileBytes(path, spaced));
    view = OpenShownScore(path, QSize(1400, 1000));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Faults("reopened"), "");
}

// The voice's first measure clicked note by note under an "mf" placed where
// its last beat will stand: two quarters, two eighths beamed (the second a
// B flat), a C5 quarter. After every click the page reads clean: the C5's
// head stands clear of the beamed B flat, its stem clear of the "mf"; the
// notes need no later "Espacement" to stand apart.
TEST_F(SongSpacingTest, NotesClickedOneByOneStandClearOfTheNotesAndMarksBeforeThem) {
    constexpr int kMezzoForte = 6;
    constexpr int16_t kBStep = 5;
    view = NewSong();
    ASSERT_NE(view, nullptr);
    Measure* first = MeasureNumbered(0);
    System* system = SystemMeasureRel::GetSystem(first);
    Staff* voice = StaffOf(system, kVoiceStaff);
    ASSERT_TRUE(RunCommand(kCmdPaletteDynamics));
    ASSERT_TRUE(
        PressPaletteButton(frame->Palette(CMainFrame::kDynamics), kCmdToolDynamicsFirst + kMezzoForte - 1));
    Click(view->GetPage()->GetLeftMargin() + first->GetRight() - system->GetLeft() - kBeforeTheBarLine,
          system->GetTop() + voice->GetBottom() + voice->GetLineSpace());
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    EXPECT_EQ(Faults("mf"), "");
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    const std::vector<SongNote> notes = {
        {0, kVoiceStaff, kCmdToolQuarterNote, 3}, {0, kVoiceStaff, kCmdToolQuarterNote, 4},
        {0, kVoiceStaff, kCmdToolEighthNote, 4},  {0, kVoiceStaff, kCmdToolEighthNote, kBStep},
        {0, kVoiceStaff, kCmdToolQuarterNote, 6},
    };
    // Each note clicked as a user writes on: a line space and a half right
    // of the head before it (the first after the clef, key and meter).
    int32_t x = view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft() +
                MeasureHeaderWidth(view->GetPort(), first, voice->GetLineSpace()) + voice->GetLineSpace();
    for (size_t n = 0; n < notes.size(); ++n) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), notes[n].tool));
        Click(x, system->GetTop() + voice->GetBottom() - (notes[n].step - 1) * voice->GetLineSpace() / 2);
        {
            ChordSymbol* last = nullptr;
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(first))
                if (auto* chord = dynamic_cast<ChordSymbol*>(symbol)) last = chord;
            ASSERT_NE(last, nullptr);
            x = last->GetInkBounds(view->GetPort()).right + voice->GetLineSpace() * 3 / 2;
        }
        if (notes[n].step == kBStep) {
            // The B made flat with the palette's sign clicked on its head.
            std::vector<ChordSymbol*> chords;
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(first))
                if (auto* chord = dynamic_cast<ChordSymbol*>(symbol)) chords.push_back(chord);
            ASSERT_EQ(chords.size(), n + 1);
            ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolFlat));
            ClickNoteHead(
                view, static_cast<Note*>(
                          Children<StemNoteRel>(Children<ChordSymbolStemRel>(chords.back()).Next()).Next()));
            view->UpdateNow();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(Faults("clicked-" + std::to_string(n + 1)), "");
    }
}
