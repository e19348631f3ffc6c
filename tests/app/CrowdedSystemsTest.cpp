// "Espacement" on a system whose measures need more room than it has: the
// dense measures would be squeezed until their heads meet; instead the
// system's last measures go on to the next system, as a musician moves a bar
// on to the next line, every measure then has the room its music needs, and
// the status bar says what moved. Music the system holds moves nothing.
#include "EngravedScore.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "dialogs/commands/DBattutePerSistema.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kSixteenthInCrowdedSystems = 16;
constexpr uint8_t kThirtySecondInCrowdedSystems = 32;
constexpr int kCrowdedSystemsMeasures = 4;

// The right hand of one measure: `count` chords of the value, the keys
// climbing over the staff; the left hand holds a whole note.
struct CrowdedMeasure {
    uint8_t value;
    int count;
};

struct CrowdedCase {
    const char* name;
    std::vector<CrowdedMeasure> measures; // of the first system; the others hold whole notes
    bool moves;                           // whether measures must go on to the next system
};

class CrowdedSystemsTest : public ShellFixture {
protected:
    // Two systems of four piano measures on one page; the first system's
    // measures hold the case's right hand.
    bool WriteScore(const QString& path, const CrowdedCase& c) {
        return WriteBuiltScore(path, [&c](ScoreBuilder& score, GraphicPort* port) {
            // Systems as wide as the page leaves them, as a new score's are.
            score.Pages({}).AllPreferences(port);
            score.SystemWidth(Document::_pageWidth - ScoreBuilder::kLeftMargin - ScoreBuilder::kMargin);
            score.Pages({2}).PianoStaves(port).Measures(kCrowdedSystemsMeasures).IndentFirstSystems(port);
            ChordSpec whole;
            whole.x = 0;
            whole.value = NoteValue::kWhole;
            for (int system = 0; system < 2; ++system)
                for (size_t m = 0; m < size_t(kCrowdedSystemsMeasures); ++m) {
                    Measure* measure = score.MeasuresOf(system)[m];
                    whole.docStaff = 1;
                    score.Chord(port, measure, whole);
                    if (system > 0 || m >= c.measures.size()) {
                        whole.docStaff = 0;
                        score.Chord(port, measure, whole);
                        continue;
                    }
                    for (int k = 0; k < c.measures[m].count; ++k) {
                        ChordSpec chord;
                        chord.x = 999 * k / c.measures[m].count; // "Espacement" lays them out
                        chord.value = c.measures[m].value;
                        chord.steps = {int16_t(1 + k % 9)};
                        score.Chord(port, measure, chord);
                    }
                }
        });
    }
    QString StatusText() const { return app->GetMainFrame()->statusBar()->currentMessage(); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(CrowdedSystemsTest, AMeasureWithoutRoomGoesOnToTheNextSystem) {
    const CrowdedCase cases[] = {
        {"thirty-seconds-then-quarters",
         {{kThirtySecondInCrowdedSystems, 32},
          {NoteValue::kQuarter, 4},
          {NoteValue::kQuarter, 4},
          {NoteValue::kQuarter, 4}},
         true},
        {"sixteenths-beside-eighths",
         {{kSixteenthInCrowdedSystems, 16},
          {NoteValue::kEighth, 8},
          {kSixteenthInCrowdedSystems, 16},
          {NoteValue::kEighth, 8}},
         true},
        // Half of it: the system holds it, nothing moves.
        {"room-enough", {{kSixteenthInCrowdedSystems, 16}, {NoteValue::kEighth, 8}}, false},
    };
    for (const CrowdedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString(c.name) + ".zun");
        ASSERT_TRUE(WriteScore(path, c));
        CZunaWinView* view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        Document* score = view->WindowZuna::GetDocument();
        const std::vector<Measure*> measures = DocumentMeasures(score);
        app->GetMainFrame()->statusBar()->clearMessage();
        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, int16_t(measures.size())));
        // Every measure is still there, in order, and holds its symbols clear.
        EXPECT_EQ(DocumentMeasures(score), measures);
        const std::vector<System*> systems = DocumentSystems(score);
        std::string layout;
        for (System* system : systems)
            layout += std::to_string(PageSystemRel::GetPage(system)->GetNumber()) + ":" +
                      std::to_string(SystemMeasureRel::CountMeasures(system)) + "@" +
                      std::to_string(system->GetTop()) + " ";
        SCOPED_TRACE(layout);
        EXPECT_EQ(SystemMeasureRel::CountMeasures(systems.front()) < kCrowdedSystemsMeasures, c.moves);
        for (Measure* measure : measures)
            EXPECT_TRUE(MeasureSpacing::Holds(view->GetPort(), measure))
                << "measure " << measure->GetNumber();
        EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, std::string(c.name) + ", ")), "");
        EXPECT_EQ(FaultLines(ScoreEngravingFaults(score, std::string(c.name) + ", ")), "");
        EXPECT_EQ(StatusText().contains("passent au système suivant"), c.moves) << StatusText().toStdString();
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// "Nb. de mesures par système" asking all eight measures of the sixteenths
// onto one system: the system takes what it has the room for, the rest go on
// to the next, and the status bar says why the count was not kept.
TEST_F(CrowdedSystemsTest, MoreMeasuresASystemThanFitGoOnToTheNext) {
    const CrowdedCase c{"eight-a-system",
                        {{kSixteenthInCrowdedSystems, 16},
                         {NoteValue::kEighth, 8},
                         {kSixteenthInCrowdedSystems, 16},
                         {NoteValue::kEighth, 8}},
                        true};
    const QString path = folder.filePath("eight.zun");
    ASSERT_TRUE(WriteScore(path, c));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    Document* score = view->WindowZuna::GetDocument();
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, int16_t(ScoreMeasureCount(score))));
    app->GetMainFrame()->statusBar()->clearMessage();
    EXPECT_TRUE(
        DriveModalDialog<DBattutePerSistema>([this] { ASSERT_TRUE(RunCommand(kCmdMeasuresPerSystem)); },
                                             [](DBattutePerSistema& dialog) {
                                                 dialog.SetItemText(LayoutCountFields::kCountField, "8");
                                                 ClickItem(dialog, LayoutCountFields::kAll);
                                                 ClickItem(dialog, ui::kIdOk);
                                             }));
    const std::vector<System*> systems = DocumentSystems(score);
    ASSERT_GT(systems.size(), 1u);
    EXPECT_LT(SystemMeasureRel::CountMeasures(systems.front()), 8);
    for (Measure* measure : DocumentMeasures(score))
        EXPECT_TRUE(MeasureSpacing::Holds(view->GetPort(), measure)) << "measure " << measure->GetNumber();
    EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "eight a system, ")), "");
    EXPECT_EQ(FaultLines(ScoreEngravingFaults(score, "eight a system, ")), "");
    EXPECT_TRUE(StatusText().contains("passent au système suivant")) << StatusText().toStdString();
}
