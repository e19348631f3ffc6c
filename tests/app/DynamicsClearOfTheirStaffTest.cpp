// A dynamics mark clicked under or over a staff stands clear of that staff's
// ink: the wizard's song (the voice over a piano), its notes clicked from the
// notes palette, then dynamics clicked from the dynamics palette a line space
// under the voice staff and under the right hand, and two line spaces over the
// voice staff. Read back on the drawn page, each mark's glyph meets no line of
// its staff and no chord (heads, ledger lines, stems, flags) of its staff, in
// the score and in the part drawn through
// "Extraction de parties"; the mark clicked over the staff was clear already
// and keeps the place the click gave it. The pages are kept as
// build/artifacts/dynamics-clear-score.png and dynamics-clear-part.png, the
// part as dynamics-clear-part.zun.
#include "PartExtractingShell.h"
#include "ShellClicks.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "dialogs/options/DNuovo.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/D_Nuovo_Sub_B.h"
#include "dialogs/options/Nuovo.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace dynamics_clear_of_their_staff {

// The staves of the wizard's "voix": the voice, the piano's treble and bass.
constexpr int kVoice = 0;
constexpr int kTreble = 1;
constexpr int kBass = 2;
constexpr int kMezzoForte = 6; // dynamics palette items, from 1
constexpr int kPiano = 4;
constexpr int kSongPartLine = 0; // the extraction dialog lists the song's staves as one line
// Where a note is clicked: this far, page units, right of the one before.
constexpr int32_t kNoteStep = 350;

struct ClickedNote {
    int staff;
    CommandId tool;
    int16_t step; // 1 the bottom line
};

// The first measure: the voice's quarters from a C5 with its stem down, the
// right hand's half notes B4 and D5 (stems down), the left hand's whole note.
const std::vector<ClickedNote> kNotes = {
    {kVoice, kCmdToolQuarterNote, 6}, {kVoice, kCmdToolQuarterNote, 5}, {kVoice, kCmdToolQuarterNote, 4},
    {kVoice, kCmdToolQuarterNote, 3}, {kTreble, kCmdToolHalfNote, 5},   {kTreble, kCmdToolHalfNote, 7},
    {kBass, kCmdToolWholeNote, 3},
};

// A dynamic clicked on the first measure's staff, under its bottom line or
// over its top line, at the note it is written under.
struct ClickedMark {
    const char* name;
    int staff;
    int kind;
    bool under;
    int note; // on its staff, from 0
};

const std::vector<ClickedMark> kMarks = {
    {"mf under the voice", kVoice, kMezzoForte, true, 0},
    {"mf under the right hand", kTreble, kMezzoForte, true, 0},
    {"p over the voice", kVoice, kPiano, false, 0},
};

Staff* StaffOf(System* system, int index) {
    for (Staff* staff : SystemStaffIterator(system))
        if (index-- == 0) return staff;
    return nullptr;
}

// The staff that draws the measure staff on its page.
Staff* DrawingStaff(MeasureStaff* cell) {
    System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
    for (Staff* staff : SystemStaffIterator(system))
        if (DocStaffStaffRel::GetDocStaff(staff) == DocMeasureStaffRel::GetDocStaff(cell)) return staff;
    return nullptr;
}

bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + ".." + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// What each dynamic's glyph, as the page draws it, meets of its own staff:
// a staff line, a chord of its measure (its whole ink: heads, ledger lines,
// stem, flags); each fault led by `label`.
std::vector<std::string> MarksMeetingTheirStaff(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    Document* document = view.WindowZuna::GetDocument();
    BorrowedDeviceContext bracket(view);
    GraphicPort* port = view.GetPort();
    int found = 0;
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                auto* mark = dynamic_cast<Dinamiche*>(symbol);
                if (!mark) continue;
                ++found;
                System* system = SystemMeasureRel::GetSystem(measure);
                Page* page = PageSystemRel::GetPage(system);
                RectList rects;
                mark->AddBoundsToRegion(port, page, rects, nullptr);
                if (rects.empty()) {
                    faults.push_back(label + "a mark draws nothing");
                    continue;
                }
                const Rect glyph = rects.front();
                const std::string what =
                    label + std::string(mark->GetGlyph()->GetName()) + " at " + Text(glyph);
                Staff* staff = DrawingStaff(cell);
                const int32_t top = system->GetTop() + staff->GetTop();
                for (int line = 0; line < staff->GetLineCount(); ++line) {
                    const int32_t y = top + line * staff->GetLineSpace();
                    if (glyph.top <= y && y <= glyph.bottom)
                        faults.push_back(what + " meets staff line " + std::to_string(line + 1) + " at " +
                                         std::to_string(y));
                }
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* chord : Children<VoiceVoiceSymbolRel>(voice)) {
                        if (auto* notes = dynamic_cast<Chords*>(chord); notes && notes->GetChordSymbol()) {
                            const Rect ink = notes->GetChordSymbol()->GetInkBounds(port);
                            if (Meet(glyph, ink)) faults.push_back(what + " meets a chord at " + Text(ink));
                        }
                    }
            }
    if (found == 0) faults.push_back(label + "no dynamics mark");
    return faults;
}

class DynamicsClearOfTheirStaffTest : public PartExtractingShell {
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

    // "Nouveau": the voice over a piano.
    CZunaWinView* NewSong() {
        QTimer::singleShot(0, [] {
            if (auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget())) {
                ClickItem(wizard->StavesPage(), D_Nuovo_Sub_A::kVoice);
                wizard->OnOK();
            }
        });
        EXPECT_TRUE(RunCommand(kCmdFileNew));
        QCoreApplication::processEvents();
        return Shown(dynamic_cast<CZunaWinView*>(WindowZuna::instance));
    }
    CZunaWinView* Shown(CZunaWinView* shown) {
        if (!shown) return nullptr;
        shown->resize(1400, 1000);
        EXPECT_TRUE(RunCommand(kCmdZoomFitWidth));
        shown->UpdateNow();
        QCoreApplication::processEvents();
        return shown;
    }
    CZunaWinView* LatestView() {
        auto* document = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        return document ? document->ScoreView() : nullptr;
    }
    void Click(int32_t h, int32_t v) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    Measure* First() { return DocumentMeasures(view->WindowZuna::GetDocument()).front(); }
    System* FirstSystem() { return SystemMeasureRel::GetSystem(First()); }
    // The page x of the measure's first note: after its clef, key and meter.
    int32_t FirstNoteX() {
        return view->GetPage()->GetLeftMargin() + First()->GetLeft() - FirstSystem()->GetLeft() +
               3 * kNoteStep;
    }
    // The chord symbols of the staff's first measure, in order.
    std::vector<ChordSymbol*> ChordsOf(int staff) {
        std::vector<ChordSymbol*> chords;
        MeasureStaff* cell = nullptr;
        int index = staff;
        for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(First()))
            if (index-- == 0) cell = each;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord->GetChordSymbol());
        return chords;
    }

    void WriteTheSong() {
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        std::vector<int> clicked(3, 0);
        for (const ClickedNote& note : kNotes) {
            ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), note.tool));
            Staff* staff = StaffOf(FirstSystem(), note.staff);
            Click(FirstNoteX() + clicked[size_t(note.staff)]++ * kNoteStep,
                  FirstSystem()->GetTop() + staff->GetBottom() - (note.step - 1) * staff->GetLineSpace() / 2);
        }
        ASSERT_EQ(ChordsOf(kVoice).size(), 4u);
        ASSERT_EQ(ChordsOf(kTreble).size(), 2u);
    }

    // Each mark clicked through the dynamics palette; the stored y each click
    // gave, the line space of its staff below the staff's top line.
    std::vector<int32_t> ClickTheMarks() {
        std::vector<int32_t> stored;
        EXPECT_TRUE(RunCommand(kCmdPaletteDynamics));
        for (const ClickedMark& mark : kMarks) {
            EXPECT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kDynamics),
                                           kCmdToolDynamicsFirst + mark.kind - 1));
            Staff* staff = StaffOf(FirstSystem(), mark.staff);
            const Rect head = ChordsOf(mark.staff).at(size_t(mark.note))->GetHeadBounds(view->GetPort());
            // Under: a line space under the bottom line, where the glyph's top
            // reaches over it. Over: two line spaces over the top line, where
            // the glyph's tail stands a line space clear of it.
            const int32_t y = mark.under ? staff->GetBottom() + staff->GetLineSpace()
                                         : staff->GetTop() - 2 * staff->GetLineSpace();
            Click(head.left + staff->GetLineSpace() / 4, FirstSystem()->GetTop() + y);
            // The page y the clicked pixel stands for.
            int32_t clickedY = FirstSystem()->GetTop() + y;
            view->GetPort()->ScaleToDevice(clickedY);
            view->GetPort()->ScaleFromDevice(clickedY);
            stored.push_back((clickedY - FirstSystem()->GetTop() - staff->GetTop()) * 1000 /
                             staff->GetLineSpace());
        }
        EXPECT_TRUE(RunCommand(kCmdCursorArrow));
        return stored;
    }

    // The page as the window shows it, kept for the eye.
    void KeepPage(CZunaWinView& shown, const QString& name) {
        shown.UpdateNow();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(shown.viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
    }

    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

TEST_F(DynamicsClearOfTheirStaffTest, AMarkClickedUnderOrOverAStaffStandsClearOfItsInkInTheScoreAndItsParts) {
    ASSERT_TRUE(folder.isValid());
    view = NewSong();
    ASSERT_NE(view, nullptr);
    WriteTheSong();
    const std::vector<int32_t> clicked = ClickTheMarks();
    KeepPage(*view, "dynamics-clear-score.png");
    EXPECT_EQ(MarksMeetingTheirStaff(*view, "score, "), std::vector<std::string>{});
    // The mark over the voice stood clear where it was clicked, and stays there.
    std::vector<Dinamiche*> overTheVoice;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(First())) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                Point at;
                mark->GetOffset(at);
                if (at.v < 0) overTheVoice.push_back(mark);
            }
        break;
    }
    ASSERT_EQ(overTheVoice.size(), 1u);
    Point at;
    overTheVoice.front()->GetOffset(at);
    EXPECT_EQ(at.v, clicked.back());

    CZunaWinView* score = view;
    ASSERT_TRUE(Extract(kSongPartLine, folder.filePath("part.zun")));
    CZunaWinView* part = LatestView();
    ASSERT_NE(part, score);
    view = Shown(part);
    KeepPage(*part, "dynamics-clear-part.png");
    QFile::remove(QString(ZUNA_TEST_ARTIFACTS) + "/dynamics-clear-part.zun");
    EXPECT_TRUE(
        QFile::copy(folder.filePath("part.zun"), QString(ZUNA_TEST_ARTIFACTS) + "/dynamics-clear-part.zun"));
    EXPECT_EQ(MarksMeetingTheirStaff(*part, "part, "), std::vector<std::string>{});
}

} // namespace dynamics_clear_of_their_staff
