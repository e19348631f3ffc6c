// Palette clicks of notes, rests and clefs on a score that holds what they
// must respect (a key signature, notes on both sides of a clef change, the
// page's last measure), as the user makes them in the started shell: after
// every click the document and its sound timeline pass their checks, Undo
// gives back the saved bytes exactly and Redo the click's, and the score
// saved and opened again saves the same bytes.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ImpliedAccidental.h"
#include "midi/TimelineCheck.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dot.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int8_t kRoundTripTwoSharps = 2;
constexpr int16_t kRoundTripMiddleLine = 5;
constexpr double kRoundTripOnTheClef = -1.0; // a click on the staff's opening clef

// A score of one page, one system of two measures: every staff opens with
// its clef and a key of two sharps; the violin's second (and the page's
// last) measure holds four quarters on the middle line.
class PaletteClickRoundTripTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("keyed.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& built, GraphicPort* port) {
            Measure* first = built.MeasuresOf(0).front();
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
                const uint8_t clef = staff == 2 ? 2 : ClafKinds::kTreble;
                built.Clef(port, first, staff, clef);
                built.Key(port, first, staff, clef, kRoundTripTwoSharps);
            }
            for (int i = 0; i < 4; ++i) {
                ChordSpec quarter;
                quarter.x = 60 + i * 240;
                quarter.steps = {kRoundTripMiddleLine};
                built.Chord(port, built.MeasuresOf(0).at(1), quarter);
            }
        }));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    void Open() {
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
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
    void ChooseTool(int palette, int show, int tool) {
        ASSERT_TRUE(RunCommand(show));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(palette)), tool));
    }
    // The pixel of a click at the fraction of the violin's measure's room
    // for notes, on the step; on the opening clef for kRoundTripOnTheClef.
    QPoint PixelFor(int index, double fraction, int16_t step) {
        if (fraction == kRoundTripOnTheClef) {
            const SystemCrd crd(score, page, system);
            return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
                ClafCrd found;
                return dynamic_cast<StaticClaf*>(FindClefAt(view->GetPort(), crd, found,
                                                            h - page->GetLeftMargin(),
                                                            v - system->GetTop())) != nullptr;
            });
        }
        Measure* measure = MeasureAt(index);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t h = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          int32_t(fraction * (measure->GetWidth() - header));
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        const QPoint near = PageToDevice(view, h, v);
        for (int reach = 0; reach < 4; ++reach)
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    int32_t ph = near.x() + dx + view->HorizontalPosition() * view->HorizontalStep();
                    int32_t pv = near.y() + dy + view->VerticalPosition() * view->VerticalStep();
                    view->GetPort()->ScaleFromDevice(ph);
                    view->GetPort()->ScaleFromDevice(pv);
                    if (staff->StepFromY(pv - system->GetTop()) == step)
                        return QPoint(near.x() + dx, near.y() + dy);
                }
        return QPoint(-1, -1);
    }
    // The chords and rests of the violin's voices in the measure, in voice order.
    std::vector<VoiceSymbol*> SymbolsOf(int index) {
        std::vector<VoiceSymbol*> symbols;
        MeasureStaff* measureStaff = Children<MeasureMeasureStaffRel>(MeasureAt(index)).Next();
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                symbols.push_back(symbol);
        return symbols;
    }
    // The pixel of a click on the first note of the measure's chord.
    QPoint PixelOnChord(int index, size_t ordinal) {
        auto* chord = dynamic_cast<Chords*>(SymbolsOf(index).at(ordinal));
        GenericNote* note = chord ? Children<ChordNoteRel>(chord).Next() : nullptr;
        return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            GenericNoteCrd found(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
            FindNoteAt(view->GetSheet(), h, v, found);
            return note && found.GetGenericNote() == note;
        });
    }
    template <class T> static std::vector<T*> AttributesOf(VoiceSymbol* symbol) {
        std::vector<T*> found;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* each = dynamic_cast<T*>(attribute)) found.push_back(each);
        return found;
    }
    std::string Fault() {
        const char* fault = DocumentCheck::FirstFault(*view->GetPool());
        if (fault) return fault;
        const std::vector<std::string> faults = TimelineCheck::Faults(score);
        return faults.empty() ? std::string() : faults.front();
    }

    QTemporaryDir folder;
    QString path;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Staff* staff = nullptr;
};

} // namespace

TEST_F(PaletteClickRoundTripTest, EveryClickChecksOutUndoesToTheByteAndSurvivesSaving) {
    Open();
    ASSERT_EQ(Fault(), "");
    struct Click {
        int palette, show, tool;
        int measure;
        double fraction;
        int16_t step;
        int voice;  // the tool bar's voice (0: as it stands)
        bool grace; // the grace-note switch on for the click
    };
    const Click clicks[] = {
        // A note on the key's sharp (F), another beside it, a rest, a grace note.
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterNote, 0, 0.3, 4, 0, false},
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolEighthNote, 0, 0.6, 8, 0, false},
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterRest, 0, 0.8, 5, 0, false},
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolEighthNote, 0, 0.5, 6, 0, true},
        // A second voice in the page's last measure, which voice 1 fills.
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolHalfNote, 1, 0.3, 2, 2, false},
        {CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterRest, 1, 0.7, 5, 2, false},
        // A clef change among the chords of both voices of that measure, a
        // note after it, and the opening clef changed.
        {CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolBassClef, 1, 0.45, 5, 1, false},
        {CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolAltoClef, 0, kRoundTripOnTheClef, 5, 0, false},
        {CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolTrebleClef, 1, 0.8, 5, 0, false},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(testing::Message()
                     << "tool " << click.tool << " measure " << click.measure << " at " << click.fraction);
        if (click.voice) frame->Toolbar()->VoiceCombo()->activated(click.voice);
        ChooseTool(click.palette, click.show, click.tool);
        if (click.grace) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
        const QPoint at = PixelFor(click.measure, click.fraction, click.step);
        ASSERT_GE(at.x(), 0);
        const std::vector<uint8_t> before = SavedBytes();
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
        if (click.grace) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
        EXPECT_EQ(Fault(), "");
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_NE(after, before);
        ASSERT_TRUE(view->CanUndo());
        view->Undo();
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == before);
        view->Redo();
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == after);
    }

    // Saved and opened again, the score saves the same bytes.
    auto* document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
    const QString saved = folder.filePath("saved.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    ASSERT_TRUE(document->DoSave(saved, false));
    QFile first(saved);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    first.close();
    auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(saved));
    ASSERT_NE(reopened, nullptr);
    const QString again = folder.filePath("again.zun");
    ASSERT_TRUE(reopened->DoSave(again, true));
    QFile second(again);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(second.readAll() == firstBytes);
    EXPECT_EQ(DocumentCheck::FirstFault(*reopened->ScoreView()->GetPool()), nullptr);
    EXPECT_TRUE(TimelineCheck::Faults(reopened->ScoreView()->WindowZuna::GetDocument()).empty());
}

// A clef change clicked at the very place of a chord stands after it, as
// the sound reads it, drawn clear of it: that chord keeps its step and its pitch, the chords
// after the clef move onto the new clef and keep theirs, and the tie-free
// timeline and the document check out.
TEST_F(PaletteClickRoundTripTest, AClefChangeAtAChordsVeryPlaceLeavesThatChordAsItSounds) {
    Open();
    Measure* last = MeasureAt(1);
    std::vector<Note*> notes;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(last))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
            notes.push_back(static_cast<Note*>(
                Children<StemNoteRel>(Children<ChordSymbolStemRel>(chordSymbol).Next()).Next()));
    ASSERT_EQ(notes.size(), 4u);
    std::vector<int32_t> pitches;
    for (Note* note : notes)
        pitches.push_back(SoundingPitch(view->GetPort(), note));
    const int32_t target = StemNoteRel::GetStem(notes[2])->GetPlacement().x;

    // The pixel on the middle line whose clef change lands on the third
    // chord's place, at the first zoom that has one.
    ChooseTool(CMainFrame::kClefs, kCmdPaletteClefs, kCmdToolBassClef);
    QPoint at(-1, -1);
    for (int zoom : {kCmdZoom100, kCmdZoom200, kCmdZoom400}) {
        ASSERT_TRUE(RunCommand(zoom));
        view->UpdateNow();
        at = FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            if (staff->StepFromY(v - system->GetTop()) != kRoundTripMiddleLine) return false;
            int32_t position = 0;
            const int32_t xm = h - page->GetLeftMargin() - (last->GetLeft() - system->GetLeft());
            return xm > 0 && xm < last->GetWidth() &&
                   NoteInsertion::PositionInMeasure(view->GetPort(), last, staff->GetLineSpace(), xm,
                                                    position) &&
                   position == target;
        });
        if (at.x() >= 0) break;
    }
    ASSERT_GE(at.x(), 0);
    PressAndRelease(view->viewport(), QPointF(at));
    view->UpdateNow();

    MovingClaf* clef = nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(last))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* each = dynamic_cast<MovingClaf*>(symbol)) clef = each;
    ASSERT_NE(clef, nullptr);
    Point offset;
    clef->GetOffset(offset);
    // After the third chord, moved clear of it before the fourth.
    EXPECT_GT(offset.h, target);
    EXPECT_LT(offset.h, StemNoteRel::GetStem(notes[3])->GetPlacement().x);
    const int16_t steps[] = {kRoundTripMiddleLine, kRoundTripMiddleLine, kRoundTripMiddleLine,
                             kRoundTripMiddleLine + 12};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i]->GetStep(), steps[i]) << i;
        EXPECT_EQ(SoundingPitch(view->GetPort(), notes[i]), pitches[i]) << i;
    }
    EXPECT_EQ(Fault(), "");
}

// The tuplet command over the whole page (the four quarters of the last
// measure): 3:2 makes a tuplet, 3:2 again takes it away, 2:3 would overfill
// the measure and is taken back; each run checks out and undoes to the byte.
TEST_F(PaletteClickRoundTripTest, TupletsMadeRemovedAndRefusedCheckOutAndUndoToTheByte) {
    Open();
    struct Ratio {
        const char *first, *second;
        int marks; // tuplet marks on the last measure's quarters after the command
    };
    const Ratio ratios[] = {{"3", "2", 4}, {"3", "2", 0}, {"2", "3", 0}};
    auto marks = [&] {
        int count = 0;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(MeasureAt(1)))
            if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord))
                        count += dynamic_cast<MarkIrreg*>(attribute) != nullptr;
        return count;
    };
    for (const Ratio& ratio : ratios) {
        SCOPED_TRACE(testing::Message() << ratio.first << ":" << ratio.second);
        MarkWholePage(*view);
        const std::vector<uint8_t> before = SavedBytes();
        EXPECT_TRUE(DriveModalDialog<DGruppiIrregolari>(
            [&] { RunCommand(kCmdTuplets); },
            [&](DGruppiIrregolari& dialog) {
                dialog.SetItemText(DGruppiIrregolari::kFirstField, ratio.first);
                dialog.SetItemText(DGruppiIrregolari::kSecondField, ratio.second);
                ClickItem(dialog, ui::kIdOk);
            }));
        view->UpdateNow();
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(marks(), ratio.marks);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(view->CanUndo());
        view->Undo();
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == before);
        view->Redo();
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == after);
    }
}

// The dot, lyric and note-mark tools clicked on the notes of a score: each
// click toggles what the tool puts on the clicked chord or note, the
// document and its timeline check out, Undo gives back the bytes and Redo
// the click's; a dot that would overfill its measure changes nothing.
TEST_F(PaletteClickRoundTripTest, DotsLyricsAndNoteMarksClickedOnNotesCheckOutAndUndoToTheByte) {
    Open();
    DocumentPreferencesRel::Get<LirichePref>(score)->SetText("a/b/c/d/e/f");
    // Undo puts the tool bar back to the arrow: every click chooses its tool again.
    auto click = [&](int palette, int show, int tool, int index, size_t ordinal, bool changes) {
        SCOPED_TRACE(testing::Message() << "tool " << tool << " measure " << index << " chord " << ordinal);
        ChooseTool(palette, show, tool);
        const QPoint at = PixelOnChord(index, ordinal);
        ASSERT_GE(at.x(), 0);
        const std::vector<uint8_t> before = SavedBytes();
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
        EXPECT_EQ(Fault(), "");
        const std::vector<uint8_t> after = SavedBytes();
        if (!changes) {
            EXPECT_TRUE(after == before);
            return;
        }
        ASSERT_NE(after, before);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(SavedBytes() == after);
    };
    ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolQuarterNote);
    PressAndRelease(view->viewport(), QPointF(PixelFor(0, 0.3, 4)));
    view->UpdateNow();
    ASSERT_EQ(SymbolsOf(0).size(), 1u);

    const int notes = CMainFrame::kNotes;
    click(notes, kCmdPaletteNotes, kCmdToolDot, 0, 0, true);
    ASSERT_EQ(AttributesOf<Dot>(SymbolsOf(0).at(0)).size(), 1u);
    EXPECT_EQ(AttributesOf<Dot>(SymbolsOf(0).at(0)).front()->GetCount(), 1);
    click(notes, kCmdPaletteNotes, kCmdToolTripleDot, 0, 0, true); // a dotted chord loses its dot
    EXPECT_TRUE(AttributesOf<Dot>(SymbolsOf(0).at(0)).empty());
    click(notes, kCmdPaletteNotes, kCmdToolTripleDot, 0, 0, true);
    ASSERT_EQ(AttributesOf<Dot>(SymbolsOf(0).at(0)).size(), 1u);
    EXPECT_EQ(AttributesOf<Dot>(SymbolsOf(0).at(0)).front()->GetCount(), 3);
    click(notes, kCmdPaletteNotes, kCmdToolDot, 1, 3, false); // the full measure takes no dot
    EXPECT_TRUE(AttributesOf<Dot>(SymbolsOf(1).at(3)).empty());

    // The syllables run on into the next measure; a second click stacks a verse.
    click(CMainFrame::kText, kCmdPaletteText, kCmdToolLyrics, 0, 0, true);
    click(CMainFrame::kText, kCmdPaletteText, kCmdToolLyrics, 1, 1, true);
    EXPECT_EQ(AttributesOf<Liriche>(SymbolsOf(0).at(0)).size(), 1u);
    const std::vector<size_t> verses{1, 2, 2, 2};
    for (size_t i = 0; i < verses.size(); ++i)
        EXPECT_EQ(AttributesOf<Liriche>(SymbolsOf(1).at(i)).size(), verses[i]) << "chord " << i;

    click(CMainFrame::kArticulations, kCmdPaletteArticulations, kCmdToolStaccato, 1, 2, true);
    click(CMainFrame::kArticulations, kCmdPaletteArticulations, kCmdToolStaccato, 1, 2, true);
    click(CMainFrame::kSymbols1, kCmdPaletteSymbols1, kCmdToolSymbols1First + 8, 1, 2, true);
    click(CMainFrame::kSymbols3, kCmdPaletteSymbols3, kCmdToolSymbols3First + 8, 1, 3, true);
}

TEST_F(PaletteClickRoundTripTest, ADotRefusedByAFullMeasureLeavesTheEditBeforeItToUndo) {
    Open();
    ChooseTool(CMainFrame::kArticulations, kCmdPaletteArticulations, kCmdToolStaccato);
    PressAndRelease(view->viewport(), QPointF(PixelOnChord(1, 2)));
    view->UpdateNow();
    const std::vector<uint8_t> staccato = SavedBytes();

    ChooseTool(CMainFrame::kNotes, kCmdPaletteNotes, kCmdToolDot);
    PressAndRelease(view->viewport(), QPointF(PixelOnChord(1, 3)));
    view->UpdateNow();
    EXPECT_TRUE(AttributesOf<Dot>(SymbolsOf(1).at(3)).empty());
    EXPECT_TRUE(SavedBytes() == staccato);

    // The refused click made no step: Undo takes the staccato back.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Fault(), "");
    EXPECT_FALSE(SavedBytes() == staccato);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == staccato);
}
