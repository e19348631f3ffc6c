// Dense measures written by clicks into the wizard's voice over a piano,
// four measures a system, as a user writes them: each note's value chosen
// on the notes palette, then a click on its staff just before the bar line.
// Thirty-seconds under a whole note beside measures of quarters, entered
// before the quarters or after them; eighths marked as a quintuplet
// ("Tuplets" 5:4) beside a measure of thirty-seconds on another staff. However
// the measures are entered, the system is shared so that nothing meets or
// touches: after every measure entered, after "Espacement" over the three,
// after its Undo and Redo, and in the score saved and opened again
// (support/EngravingCheck). The spaced scores are kept as
// build/artifacts/dense-measures-*.zun for a musician to open.
#include "EngravedMeasure.h"
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PaletteShell.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"
#include "WizardScore.h"

#include "app/BasePalette.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kDenseMeasures = 4;
constexpr const char* kDenseMeasuresText = "4";
constexpr int kDenseVoice = 0;
constexpr int kDenseTreble = 1;
// Where a note is clicked: this far left of its measure's bar line, page units.
constexpr int32_t kDenseBeforeTheBarLine = 60;

// The notes of one staff of one measure: their value's tool, clicked one
// after another at the steps given in turn; a tuplet of `tuplet` in the time
// of `span` over the first `tuplet` of them when given.
struct DenseRun {
    int measure;
    int staff;
    CommandId tool;
    int count;
    std::vector<int16_t> steps;
    int tuplet = 0;
    int span = 0;
};

struct DenseCase {
    const char* name;
    std::vector<DenseRun> runs; // in the order they are entered
};

const std::vector<int16_t> kRunningSteps = {3, 4, 5, 6, 7, 6, 5, 4};
// The first measure: a whole note in the voice over twenty-four
// thirty-seconds and a quarter in the piano's right hand.
const DenseRun kWholeNote{0, kDenseVoice, kCmdToolWholeNote, 1, {5}};
const DenseRun kThirtySeconds{0, kDenseTreble, kCmdTool32ndNote, 24, kRunningSteps};
const DenseRun kQuarterAfterThem{0, kDenseTreble, kCmdToolQuarterNote, 1, {5}};
// Quarters in the right hand of the next two measures.
const DenseRun kQuartersInTheSecond{1, kDenseTreble, kCmdToolQuarterNote, 4, {5, 6}};
const DenseRun kQuartersInTheThird{2, kDenseTreble, kCmdToolQuarterNote, 4, {6, 5}};

const DenseCase kDenseCases[] = {
    {"thirty-seconds entered first",
     {kWholeNote, kThirtySeconds, kQuarterAfterThem, kQuartersInTheSecond, kQuartersInTheThird}},
    {"thirty-seconds entered last",
     {kQuartersInTheSecond, kQuartersInTheThird, kWholeNote, kThirtySeconds, kQuarterAfterThem}},
    // Five eighths marked 5:4 and a half note, beside thirty-seconds in the
    // right hand of the next measure.
    {"a quintuplet beside thirty-seconds",
     {{1, kDenseTreble, kCmdTool32ndNote, 24, kRunningSteps},
      {1, kDenseTreble, kCmdToolQuarterNote, 1, {5}},
      {0, kDenseVoice, kCmdToolEighthNote, 5, kRunningSteps, 5, 4},
      {0, kDenseVoice, kCmdToolHalfNote, 1, {5}},
      {0, kDenseTreble, kCmdToolWholeNote, 1, {5}}}},
};

class DenseMeasuresByClicksTest : public PaletteShell, public ::testing::WithParamInterface<DenseCase> {
protected:
    // "Nouveau" with the voice over a piano, four measures a system.
    void NewScore() {
        view = NewWizardScore(*app, {D_Nuovo_Sub_A::kVoice, kDenseMeasuresText});
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    }

    Measure* MeasureAt(int index) {
        return DocumentMeasures(view->WindowZuna::GetDocument()).at(size_t(index));
    }
    static Staff* StaffOf(System* system, int index) {
        for (Staff* staff : SystemStaffIterator(system))
            if (index-- == 0) return staff;
        return nullptr;
    }
    // The voice's symbols of the staff in the measure.
    std::vector<VoiceSymbol*> SymbolsOf(int measure, int staff) {
        std::vector<VoiceSymbol*> symbols;
        MeasureStaff* cell = nullptr;
        for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(MeasureAt(measure)))
            if (staff-- == 0) cell = each;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                symbols.push_back(symbol);
        return symbols;
    }

    void Enter(const DenseRun& run) {
        const size_t before = SymbolsOf(run.measure, run.staff).size();
        for (int i = 0; i < run.count; ++i) {
            ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), run.tool));
            Measure* measure = MeasureAt(run.measure);
            System* system = SystemMeasureRel::GetSystem(measure);
            // The page that shows the measure, as the user turns to it.
            view->ShowPage(PageSystemRel::GetPage(system)->GetNumber());
            Staff* staff = StaffOf(system, run.staff);
            const int16_t step = run.steps[size_t(i) % run.steps.size()];
            const int32_t h = view->GetPage()->GetLeftMargin() + measure->GetRight() - system->GetLeft() -
                              kDenseBeforeTheBarLine;
            const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
            view->UpdateNow();
        }
        // Every click wrote its note.
        ASSERT_EQ(SymbolsOf(run.measure, run.staff).size(), before + size_t(run.count));
        if (run.tuplet > 0) MarkTuplet(run);
    }
    // The run's notes marked, "Tuplets" with its ratio.
    void MarkTuplet(const DenseRun& run) {
        const std::vector<VoiceSymbol*> symbols = SymbolsOf(run.measure, run.staff);
        ASSERT_GE(symbols.size(), size_t(run.tuplet));
        Measure* measure = MeasureAt(run.measure);
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = StaffOf(system, run.staff);
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (int i = 0; i < run.tuplet; ++i) {
            const Rect ink = engraved::InkOf(view->GetPort(), symbols[size_t(i)]);
            left = std::min(left, ink.left);
            right = std::max(right, ink.right);
        }
        MarkWholePage(*view);
        const int32_t top = system->GetTop() + staff->GetTop();
        MarkPageBand(*view, Point{left - 1, top - 2 * staff->GetLineSpace()},
                     Point{right + 1, top + staff->GetHeight() + 2 * staff->GetLineSpace()});
        ASSERT_TRUE(DriveModalDialog<DGruppiIrregolari>(
            [&] { RunCommand(kCmdTuplets); },
            [&](DGruppiIrregolari& dialog) {
                dialog.SetItemInt(DGruppiIrregolari::kFirstField, run.tuplet);
                dialog.SetItemInt(DGruppiIrregolari::kSecondField, run.span);
                ClickItem(dialog, ui::kIdOk);
            }));
        view->GetPort()->DeleteSelection();
        view->UpdateNow();
    }

    // The faults of the score's pages, each led by the stage.
    std::string Faults(const std::string& stage) {
        Document* document = view->WindowZuna::GetDocument();
        std::vector<std::string> faults = ScoreEngravingFaults(document, stage + ", ");
        return FaultLines(faults);
    }

    static std::string TestName() {
        std::string name;
        for (const char* c = GetParam().name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
        return name;
    }

    CZunaWinView* view = nullptr;
};

} // namespace

TEST_P(DenseMeasuresByClicksTest, TheSystemIsSharedSoThatNothingMeetsInWhicheverOrderTheMeasuresAreEntered) {
    const DenseCase& c = GetParam();
    NewScore();
    int entered = 0;
    for (const DenseRun& run : c.runs) {
        Enter(run);
        EXPECT_EQ(Faults("entered " + std::to_string(++entered)), "");
    }
    const std::vector<uint8_t> entry = SavedBytes();
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kDenseMeasures));
    EXPECT_EQ(Faults("spaced"), "");
    const std::vector<uint8_t> spaced = SavedBytes();
    // Measures entered already spaced as "Espacement" spaces them leave it
    // nothing to change, and a step that changes no byte leaves Undo to the
    // last click; otherwise its Undo and Redo give each score back.
    if (spaced != entry) {
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == entry);
        EXPECT_EQ(Faults("undone"), "");
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == spaced);
        EXPECT_EQ(Faults("redone"), "");
    }
    // Kept for a musician to open.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QString path =
        QString(ZUNA_TEST_ARTIFACTS) + "/dense-measures-" + QString::fromStdString(TestName()) + ".zun";
    ASSERT_TRUE(WriteFileBytes(path, spaced));
    view = OpenShownScore(path, QSize(1400, 1000));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Faults("reopened"), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, DenseMeasuresByClicksTest, ::testing::ValuesIn(kDenseCases),
                         [](const ::testing::TestParamInfo<DenseCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });
