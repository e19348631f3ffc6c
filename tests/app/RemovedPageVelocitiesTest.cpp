// "Suppression de pages" through the started program, on a score whose
// dynamics marks govern the measures after them across pages: the chords a
// removed mark governed on the pages kept sound at the mark now in force
// before them (the score's own velocity when none is), as after any other
// edit that takes a mark away; the chords whose mark stays keep theirs.
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "VelocityLedger.h"

#include "dialogs/commands/DRimuoviPagina.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kPagesOfRemoval = 3;
constexpr int kMeasuresOfRemoval = 2;   // one system of two measures a page
constexpr int kPianoOfRemoval = 4;      // "Dp", velocity 45
constexpr int kFortissimoOfRemoval = 8; // "Dff", velocity 95
constexpr int32_t kChordXsOfRemoval[] = {0, 500};
constexpr int32_t kMarkYOfRemoval = 5000;

// The pages removed, and the velocities of the measures kept, in order,
// each as the set of its chords' velocities.
struct RemovalCase {
    int from;
    int to;
    std::vector<std::set<int>> kept;
};

std::ostream& operator<<(std::ostream& out, const RemovalCase& removal) {
    return out << "pages " << removal.from << " to " << removal.to;
}

class RemovedPageVelocitiesTest : public ShellFixture, public ::testing::WithParamInterface<RemovalCase> {
protected:
    // p at the start of page 1, ff at the start of page 2; page 3 carries ff.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("marks.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            path, kPagesOfRemoval, 1, kMeasuresOfRemoval, [](ScoreBuilder& score, GraphicPort* port) {
                for (std::size_t system = 0; system < score.Systems().size(); ++system)
                    for (Measure* measure : score.MeasuresOf(int(system)))
                        for (int32_t x : kChordXsOfRemoval) {
                            ChordSpec chord;
                            chord.x = x;
                            score.Chord(port, measure, chord);
                        }
                score.Dynamics(port, score.MeasuresOf(0).at(0), 0, kPianoOfRemoval, 0, kMarkYOfRemoval);
                score.Dynamics(port, score.MeasuresOf(1).at(0), 0, kFortissimoOfRemoval, 0, kMarkYOfRemoval);
            }));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
    }

    // The velocities of each measure's chords, measure by measure.
    std::vector<std::set<int>> MeasureVelocities() {
        std::map<int, std::set<int>> byMeasure;
        for (const auto& [note, sound] : velocities::Read(view).notes)
            byMeasure[MeasureMeasureStaffRel::GetMeasure(sound.cell)->GetNumber()].insert(sound.velocity);
        std::vector<std::set<int>> found;
        for (const auto& [number, heard] : byMeasure)
            found.push_back(heard);
        return found;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_P(RemovedPageVelocitiesTest, TheChordsARemovedMarkGovernedTakeTheMarkNowInForce) {
    const std::vector<std::set<int>> opened = {{45}, {45}, {95}, {95}, {95}, {95}};
    ASSERT_EQ(MeasureVelocities(), opened);
    EXPECT_TRUE(
        DriveModalDialog<DRimuoviPagina>([&] { EXPECT_TRUE(RunCommand(kCmdRemovePages)); },
                                         [&](DRimuoviPagina& dialog) {
                                             dialog.SetItemInt(DRimuoviPagina::kFromField, GetParam().from);
                                             dialog.SetItemInt(DRimuoviPagina::kToField, GetParam().to);
                                             ClickItem(dialog, ui::kIdOk);
                                         }));
    EXPECT_EQ(MeasureVelocities(), GetParam().kept);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(MeasureVelocities(), opened);
}

INSTANTIATE_TEST_SUITE_P(Pages, RemovedPageVelocitiesTest,
                         ::testing::Values(
                             // The ff goes: page 3 follows the p again.
                             RemovalCase{2, 2, {{45}, {45}, {45}, {45}}},
                             // The p goes: the ff of page 2 still governs.
                             RemovalCase{1, 1, {{95}, {95}, {95}, {95}}},
                             // Both go: the score's own velocity.
                             RemovalCase{1, 2, {{64}, {64}}},
                             // Nothing after the removed page.
                             RemovalCase{3, 3, {{45}, {45}, {95}, {95}}}));

} // namespace
