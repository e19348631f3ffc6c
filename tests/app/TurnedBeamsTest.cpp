// "En haut" and "En bas" (Ctrl+U, Ctrl+D) over the minuet's page, marked as
// a band over it: every beam of the page lies on the side the command turned
// its stems to, as a new beam does, rising or falling no more than a line
// space from end to end, and no beam lies on the lines of another staff. The turned stems kept their lengths
// and the beam was fitted between its outer stems' new ends: the left hand's eighths of measure 8, from a
// note low in the bass staff to the C on its ledger line, stood under a beam that rose steeply into the right
// hand's staff.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct Turn {
    const char* name;
    int command;
    bool up;
};

const Turn kTurns[] = {{"StemsUp", kCmdStemsUp, true}, {"StemsDown", kCmdStemsDown, false}};

// The most a beam rises or falls from end to end: a line space of the
// minuet's staves, page units.
constexpr int32_t kMostRise = 100;

class TurnedBeamsTest : public ShellFixture, public ::testing::WithParamInterface<Turn> {
protected:
    // Every beam of the page, each once.
    static std::vector<Beam*> Beams(Page* page) {
        std::vector<Beam*> beams;
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* note : Children<ChordNoteRel>(chord))
                                    if (Stem* stem = StemNoteRel::GetStem(note))
                                        if (Beam* beam = FindBeamOfBeamSymbol(stem);
                                            beam &&
                                            std::find(beams.begin(), beams.end(), beam) == beams.end())
                                            beams.push_back(beam);
        return beams;
    }
};

} // namespace

TEST_P(TurnedBeamsTest, TurnedBeamsLieOnTheirStemsSideAsTheBeamRuleLaysThem) {
    const Turn turn = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("minuet.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    AnswerNoToKeepingChanges();
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    MarkPage(*view);
    ASSERT_TRUE(RunCommand(turn.command));
    view->GetPort()->DeleteSelection();
    view->UpdateNow();
    GraphicPort* port = view->GetPort();
    const std::vector<Beam*> beams = Beams(view->GetPage());
    ASSERT_FALSE(beams.empty());
    for (Beam* beam : beams) {
        const std::vector<BeamMarker*> markers = beam->Markers();
        ASSERT_GE(markers.size(), 2u);
        EXPECT_EQ(beam->GetDirection(), turn.up ? Beam::kUp : Beam::kDown);
        const Point first = markers.front()->GetPoint(port);
        const Point last = markers.back()->GetPoint(port);
        EXPECT_LE(std::abs(last.v - first.v), kMostRise)
            << "the beam from " << first.h << ", " << first.v << " to " << last.h << ", " << last.v;
    }
    EXPECT_EQ(BeamsOnStaffLines(document), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Commands, TurnedBeamsTest, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<Turn>& info) { return info.param.name; });
