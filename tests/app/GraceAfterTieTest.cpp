// A grace note clicked in through the note palette next to a tie, as a user
// enters it: before the note a tie ends on, or before the note after it, the
// grace note stands clear of the chord before it, as it does after a plain
// note, when it is entered and after "Espacement". The view is kept as
// build/artifacts/grace-after-tie-*.png for a musician to look at.
#include "EngravedMeasure.h"
#include "KeptMeasure.h"
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four quarters a measure; the ties command ties the first two of the first
// measure, and its last to the first of the second across the bar line.
constexpr int16_t kGraceTieSteps[2][4] = {{4, 4, 6, 7}, {7, 6, 5, 8}};
constexpr int kGraceTieQuarters = 4;
// The least room between a grace note's ink and the chord before, in parts of the line space.
constexpr int32_t kGraceTieClearanceParts = 10;

class GraceAfterTieTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("grace-tie.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 4, [](ScoreBuilder& score, GraphicPort* port) {
            for (int measure = 0; measure < 2; ++measure)
                for (int i = 0; i < kGraceTieQuarters; ++i) {
                    ChordSpec quarter;
                    quarter.x = i * 250;
                    quarter.steps = {kGraceTieSteps[measure][i]};
                    score.Chord(port, score.MeasuresOf(0).at(measure), quarter);
                }
        }));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(GraceAfterTieTest, AGraceNoteByATieStandsClearOfTheChordBeforeIt) {
    struct Case {
        const char* name;
        int measure;   // 0 or 1
        size_t before; // the quarter the grace note leads to
        int16_t step;
    };
    const Case cases[] = {
        {"before the tie's last note", 0, 1, 8},
        {"before the tie's last note, on its pitch", 0, 1, 4},
        {"before the note after the tie", 0, 2, 8},
        {"before a note after no tie", 0, 3, 4},
        {"before the tie's last note across the bar line", 1, 0, 4},
        {"before the note after a tie across the bar line", 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdZoom200));
        view->UpdateNow();
        Page* page = view->GetPage();
        System* system = Children<PageSystemRel>(page).Next();
        std::vector<Measure*> measures;
        for (Measure* each : Children<SystemMeasureRel>(system))
            measures.push_back(each);
        Measure* measure = measures.at(size_t(c.measure));
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        Staff* staff = cell->GetStaff();
        Voice* voice = Children<MeasureStaffVoiceRel>(cell).Next();
        const auto symbols = [&] {
            std::vector<VoiceSymbol*> found;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                found.push_back(symbol);
            return found;
        };
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        view->GetPort()->DeleteSelection();

        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)),
                                       kCmdToolEighthNote));
        ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        // Between the chord before (or the header) and the quarter.
        const Rect right = engraved::InkOf(view->GetPort(), symbols().at(c.before));
        const int32_t from = c.before > 0
                                 ? engraved::InkOf(view->GetPort(), symbols().at(c.before - 1)).right
                                 : page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                                       MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t v = system->GetTop() + staff->GetBottom() - (c.step - 1) * staff->GetLineSpace() / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, (from + right.left) / 2, v)));
        view->UpdateNow();
        ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        ASSERT_EQ(symbols().size(), size_t(kGraceTieQuarters + 1)) << "the grace note went in nowhere";
        ASSERT_NE(dynamic_cast<GraceChord*>(symbols().at(c.before)), nullptr);
        EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");

        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 2));
        view->UpdateNow();
        KeepMeasurePicture(view, measure, ("grace-after-tie-" + std::to_string(&c - cases) + ".png").c_str());
        EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
        // Its ink stands apart from the ink of the chord before, not against its head and stem.
        if (c.before > 0)
            EXPECT_GE(engraved::InkOf(view->GetPort(), symbols().at(c.before)).left -
                          engraved::InkOf(view->GetPort(), symbols().at(c.before - 1)).right,
                      staff->GetLineSpace() / kGraceTieClearanceParts);
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
