// The sharps of a chord written by clicks stand in columns that do not
// touch, whichever order they are clicked in: the wizard's single staff,
// a chord's notes clicked one over another with the quarter, then the
// note palette's sharp clicked on each head. Where ledger lines run
// through some signs of a chord and not others (D#5 F#5 A#5: only the A#
// sharp crosses its ledger line, and draws left of the line's end), the
// columns take their room from where each sign draws, as the import sets
// them; the same chords in a triplet ("Tuplets" 3:2), as the imported
// quintet's triplets hold them. Read on the drawn page after every click
// (support/EngravingCheck), and after Undo and Redo of the last sign. The
// scores are kept as build/artifacts/clicked-chord-signs-*.zun.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "PaletteShell.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "WizardScore.h"

#include "app/BasePalette.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/structure/PageList.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Staff steps of the treble staff, 1 its bottom line (E4).
constexpr int16_t kD5 = 7, kF5 = 9, kA5 = 11, kD6 = 14, kF6 = 16, kA6 = 18;
// Where a chord is clicked: this far left of its measure's bar line, page units.
constexpr int32_t kBeforeTheBarLine = 60;
constexpr int kTripletNotes = 3;
constexpr int kTripletSpan = 2;

struct SignsCase {
    const char* name;
    std::vector<int16_t> chord;     // the steps clicked, the first makes the chord
    std::vector<int16_t> sharpened; // the heads of the first chord given a sharp, in this order
    int chords = 1;                 // the chords of the measure; three make a triplet
};

const SignsCase kSignsCases[] = {
    {"D#6 F#6 A#6 from the top", {kD6, kF6, kA6}, {kA6, kF6, kD6}},
    {"D#6 F#6 A#6 from the bottom", {kD6, kF6, kA6}, {kD6, kF6, kA6}},
    {"D#5 F#5 A#5 from the top", {kD5, kF5, kA5}, {kA5, kF5, kD5}},
    {"D#5 F#5 A#5 from the bottom", {kD5, kF5, kA5}, {kD5, kF5, kA5}},
    {"D#5 F#5 A#5 in a triplet", {kD5, kF5, kA5}, {kA5, kD5, kF5}, kTripletNotes},
    {"D#6 F#6 A#6 in a triplet", {kD6, kF6, kA6}, {kF6, kA6, kD6}, kTripletNotes},
};

void PrintTo(const SignsCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickedChordSignsTest : public PaletteShell, public ::testing::WithParamInterface<SignsCase> {
protected:
    // "Nouveau" with a single staff, four measures a system.
    void NewScore() {
        view = NewWizardScore(*app, {D_Nuovo_Sub_A::kSimple, "4"});
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    }

    Measure* FirstMeasure() { return DocumentMeasures(view->WindowZuna::GetDocument()).front(); }
    std::vector<Chords*> ChordsOfTheMeasure() {
        std::vector<Chords*> chords;
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(FirstMeasure()).Next();
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static Note* NoteAt(Chords* chord, int16_t step) {
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic); note && note->GetStep() == step) return note;
        return nullptr;
    }
    void Click(int32_t h, int32_t v) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
        view->UpdateNow();
    }
    // A quarter clicked before the bar line, then the chord's other notes
    // clicked on its stem, one over another.
    void ClickChord(const std::vector<int16_t>& steps) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolQuarterNote));
        Measure* measure = FirstMeasure();
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = *SystemStaffIterator(system).begin();
        const size_t before = ChordsOfTheMeasure().size();
        auto heightOf = [&](int16_t step) {
            return system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        };
        Click(view->GetPage()->GetLeftMargin() + measure->GetRight() - system->GetLeft() - kBeforeTheBarLine,
              heightOf(steps.front()));
        ASSERT_EQ(ChordsOfTheMeasure().size(), before + 1);
        Chords* chord = ChordsOfTheMeasure().back();
        for (size_t i = 1; i < steps.size(); ++i) {
            ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolQuarterNote));
            Click(NoteHeadPoint(view, NoteAt(chord, steps.front())).h, heightOf(steps[i]));
            ASSERT_NE(NoteAt(chord, steps[i]), nullptr) << "step " << steps[i] << " joins the chord";
        }
    }
    // The chords' notes as a triplet: "Tuplets" 3:2 over the marked chords.
    void MarkTriplet() {
        Measure* measure = FirstMeasure();
        System* system = SystemMeasureRel::GetSystem(measure);
        MarkWholePage(*view);
        const int32_t left = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, system->GetTop()},
                     Point{left + measure->GetWidth() - 1, system->GetBottom()});
        ASSERT_TRUE(DriveModalDialog<DGruppiIrregolari>(
            [&] { RunCommand(kCmdTuplets); },
            [&](DGruppiIrregolari& dialog) {
                dialog.SetItemInt(DGruppiIrregolari::kFirstField, kTripletNotes);
                dialog.SetItemInt(DGruppiIrregolari::kSecondField, kTripletSpan);
                ClickItem(dialog, ui::kIdOk);
            }));
        view->GetPort()->DeleteSelection();
        view->UpdateNow();
    }

    std::string Faults(const std::string& stage) {
        return FaultLines(ScoreEngravingFaults(view->WindowZuna::GetDocument(), stage + ", "));
    }

    CZunaWinView* view = nullptr;
};

} // namespace

TEST_P(ClickedChordSignsTest, TheSharpsOfAChordClickedInStandInColumnsThatDoNotTouch) {
    const SignsCase& c = GetParam();
    NewScore();
    for (int i = 0; i < c.chords; ++i)
        ClickChord(c.chord);
    if (c.chords == kTripletNotes) MarkTriplet();
    // The first chord's sharps; the chord after it, plain, takes its
    // naturals from them.
    Chords* chord = ChordsOfTheMeasure().front();
    std::vector<uint8_t> beforeLast;
    for (int16_t step : c.sharpened) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolSharp));
        beforeLast = SavedBytes();
        ClickNoteHead(view, NoteAt(chord, step));
        view->UpdateNow();
        ASSERT_NE(FindNoteAccidental(NoteAt(chord, step)), nullptr) << "step " << step;
        EXPECT_EQ(Faults("sharp on step " + std::to_string(step)), "");
    }
    const std::vector<uint8_t> signed_ = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == beforeLast);
    EXPECT_EQ(Faults("undone"), "");
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == signed_);
    EXPECT_EQ(Faults("redone"), "");
    // Kept for a musician to open.
    std::string name;
    for (const char* at = c.name; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '-';
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(WriteFileBytes(QString(ZUNA_TEST_ARTIFACTS) + "/clicked-chord-signs-" +
                                   QString::fromStdString(name) + ".zun",
                               signed_));
}

INSTANTIATE_TEST_SUITE_P(Chords, ClickedChordSignsTest, ::testing::ValuesIn(kSignsCases),
                         [](const ::testing::TestParamInfo<SignsCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });
