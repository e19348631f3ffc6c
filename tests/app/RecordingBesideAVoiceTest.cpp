// A recording played on the keyboard into a voice that comes into use beside
// another on its staff sets the two voices' stems apart, as a click that
// brings the voice in does: the other voice, alone, had taken its stems from
// its notes' place (up, below the middle line), and kept them up beside the
// upper voice recorded over it, so that the lower voice's stems ran up into
// the upper voice's heads. In step entry and in real time, which write their
// chords alike; the page is read back as a musician reads it.
#include "EngravedScore.h"
#include "ScriptedRecording.h"
#include "ShellFixture.h"
#include "VoiceStemDirections.h"

#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "store/CurrentPoolScope.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The lower voice's quarters, on the G of the treble staff (below the middle
// line: alone, their stems point up).
constexpr uint16_t kLowerVoice = 2;
constexpr int16_t kLowerStep = 3;
constexpr int kQuarters = 4;
constexpr uint8_t kQuarterValue = 4;
constexpr int32_t kFirstPlace = 100;
constexpr int32_t kQuarterStep = 220;
constexpr uint8_t kStemUp = 1;

class RecordingBesideAVoiceTest : public ShellFixture {
protected:
    // A score whose first measure holds the lower voice's quarters alone.
    bool WriteScore(const QString& path) {
        return WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& built, GraphicPort* port) {
            for (int i = 0; i < kQuarters; ++i) {
                ChordSpec spec;
                spec.x = kFirstPlace + i * kQuarterStep;
                spec.value = kQuarterValue;
                spec.steps = {kLowerStep};
                spec.direction = kStemUp;
                spec.voice = kLowerVoice;
                built.Chord(port, built.MeasuresOf(0).at(0), spec);
            }
        });
    }

    // The directions of the voice's stems in the first measure, "u" or "d" a chord.
    static std::string Stems(CZunaWinView& view, uint16_t number) {
        CurrentPoolScope scope(view.GetPool());
        Measure* first = DocumentMeasures(view.WindowZuna::GetDocument()).front();
        return VoiceStemDirections(Children<MeasureMeasureStaffRel>(first).Next(), number);
    }

    QTemporaryDir folder;
};

TEST_F(RecordingBesideAVoiceTest, SetsTheStemsOfTheTwoVoicesApart) {
    // The upper voice (voice 1, the toolbar's) played over the lower one:
    // D5, E5, C5, D5.
    const std::vector<scripted::Chord> upper = {{{74, 64}}, {{76, 64}}, {{72, 64}}, {{74, 64}}};
    const struct {
        const char* name;
        scripted::Script script;
    } rows[] = {
        {"step entry", {scripted::kStepMode, '4', 1, 1, upper}},
        {"real time", {scripted::kRealTimeMode, 0, 1, 1, {upper.front()}}},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath("lower" + QString::number(index++) + ".zun");
        ASSERT_TRUE(WriteScore(path));
        CZunaWinView* view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Stems(*view, kLowerVoice), std::string(kQuarters, 'u')) << "the lower voice, alone";
        {
            scripted::Keyboard keyboard(folder.path());
            ASSERT_FALSE(keyboard.Record(*app, *view, row.script).empty()) << "a key was taken";
        }
        const std::string recorded = Stems(*view, 1);
        ASSERT_FALSE(recorded.empty()) << "the recording wrote chords into voice 1";
        EXPECT_EQ(recorded, std::string(recorded.size(), 'u')) << "the upper voice";
        EXPECT_EQ(Stems(*view, kLowerVoice), std::string(kQuarters, 'd')) << "the lower voice";
        EXPECT_EQ(ScoreReadingFaults(*view, std::string(row.name) + ": "), std::vector<std::string>{})
            << "read back";
        QFile::remove(folder.filePath("keyboard"));
        if (ui::ChildFrame* child = view->Frame()) child->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

} // namespace
