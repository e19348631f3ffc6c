// Recordings made as a musician makes them, in the started program, in step
// entry and in real time, on the example minuet and on a score of 100 pages:
// every note value played into measures that hold music, with chords,
// accidentals and rests, automatic beaming on and off; entry and playback
// across page turns; a zoom and a page chosen while recording; every command
// and key that stays enabled; Stop followed in the same batch of events by
// Undo, "Effacer", "Ouvrir" or closing the window. Each ends with one Undo
// that gives back the file byte for byte and a document that keeps every
// structural rule.
#include "RecordingShell.h"

#include "model/notes/ChordSymbol.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QPointer>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace recording_shell;

enum class Score { Minuet, Long };
// Where the record range starts: beat 3 of the first measure (entry first
// fills the end of a measure, then goes on into measures that hold music),
// the last measure of the first page, or the last measure of the score.
enum class Start { FirstMeasureLastBeat, EndOfFirstPage, EndOfScore };

struct Scenario {
    std::string name;
    int16_t mode;
    Score score;
    Start start;
    // Space-separated steps: "k<c>" types c in the view; "n<key>" plays a
    // key; "c<key>.<key>..." a chord; "x<count>" that many notes; "z<index>"
    // chooses a zoom; "p<page>" chooses a page; "turn" plays on until the
    // window shows the next page; "commands" runs every enabled command;
    // "keys" types every key of the view; "U" presses the Up arrow.
    std::string script;
    Ending ending = Ending::Stop;
    int autoBeam = -1;       // 0 off, 1 on, -1 as the score has it
    bool stemHandle = false; // a stem's handle selected before "enr"
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) {
    return out << scenario.name;
}

// The ticks of the value that digit key chooses, and the notes that fill
// the quarter left at the record start and write two more in the next measure.
int NotesToCrossAMeasure(int digit, int alreadyWritten) {
    constexpr int kWholeTicks = 960;
    constexpr int kQuarterTicks = 240;
    const int ticks = digit == 8 ? 7 : kWholeTicks >> (digit - 1);
    const int fill = (kQuarterTicks + ticks - 1) / ticks;
    return std::max(0, fill - alreadyWritten) + 2;
}

// A value played into measures that hold music: a chord, an accidental, a
// rest, then notes up to and into the next measure.
std::string ValueScript(int digit) {
    return "k" + std::to_string(digit) + " c67.71 n65 kr n60 kr x" +
           std::to_string(NotesToCrossAMeasure(digit, 3));
}

Scenario StepValue(const std::string& name, int digit, int autoBeam = -1) {
    return {name,         kStepMode, Score::Minuet, Start::FirstMeasureLastBeat, ValueScript(digit),
            Ending::Stop, autoBeam};
}

// The same musical path in both modes.
std::vector<Scenario> BothModes(const char* name, Score score, Start start, const std::string& script,
                                Ending ending = Ending::Stop, bool stemHandle = false) {
    // Step entry writes eighths; with a handle selected the palette's value
    // stays as it is, as a key that chooses one leaves the arrow tool.
    const std::string value = stemHandle ? "" : "k4 ";
    return {{std::string("Step") + name, kStepMode, score, start, value + script, ending, -1, stemHandle},
            {std::string("RealTime") + name, kRealTimeMode, score, start, script, ending, -1, stemHandle}};
}

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> rows = {
        StepValue("StepWholes", 1),
        StepValue("StepHalves", 2),
        StepValue("StepQuarters", 3),
        StepValue("StepEighthsBeamedAutomatically", 4, 1),
        StepValue("StepEighthsWithoutAutomaticBeams", 4, 0),
        StepValue("StepSixteenthsBeamedAutomatically", 5, 1),
        StepValue("StepSixteenths", 5, 0),
        StepValue("StepThirtySeconds", 6),
        StepValue("StepSixtyFourths", 7),
        StepValue("StepHundredTwentyEighths", 8),
        // A run of 128ths, which count 7 ticks and not 7.5, beamed at the end.
        StepValue("StepHundredTwentyEighthsBeamedAutomatically", 8, 1),
        {"StepAcrossPageTurnsOfALongScore", kStepMode, Score::Long, Start::EndOfFirstPage,
         "k1 n60 c62.65 n67 kr n60"},
        {"StepPastTheLastPageAddsPages", kStepMode, Score::Long, Start::EndOfScore, "k1 n60 n62 n64 n65"},
        // The window shows a page the entry added, which the Undo takes away;
        // the Delete between opens a step that changes nothing.
        {"StepPastTheLastPageThenErase", kStepMode, Score::Long, Start::EndOfScore, "k1 n60 n62 n64 n65",
         Ending::StopThenErase},
        {"RealTimeAcrossPageTurnsFollowing", kRealTimeMode, Score::Long, Start::EndOfFirstPage,
         "n60 c64.67 turn n62"},
        {"StepWithAPageChosen", kStepMode, Score::Long, Start::EndOfFirstPage,
         "k3 n60 p50 n62 n64 n65 n67 n69"},
        {"RealTimeWithAPageChosen", kRealTimeMode, Score::Long, Start::EndOfFirstPage,
         "n60 p50 n62 turn n64"},
    };
    const std::vector<Scenario> both[] = {
        BothModes("WithAZoomChosen", Score::Minuet, Start::FirstMeasureLastBeat, "n67 z3 n69 z6 n71 n72"),
        BothModes("WithEveryEnabledCommandAndKey", Score::Minuet, Start::FirstMeasureLastBeat,
                  "n67 commands n69 keys k4 n71"),
        BothModes("WithAStemHandleSelectedAndTheArrowKeys", Score::Minuet, Start::FirstMeasureLastBeat,
                  "U n67 U n69", Ending::Stop, true),
        BothModes("StopThenUndo", Score::Minuet, Start::FirstMeasureLastBeat, "n67 n65 c60.64",
                  Ending::StopThenUndo),
        BothModes("StopThenErase", Score::Minuet, Start::FirstMeasureLastBeat, "n67 n65 c60.64",
                  Ending::StopThenErase),
        BothModes("StopThenOpen", Score::Minuet, Start::FirstMeasureLastBeat, "n67 n65 c60.64",
                  Ending::StopThenOpen),
        BothModes("StopThenCloseTheWindow", Score::Minuet, Start::FirstMeasureLastBeat, "n67 n65 c60.64",
                  Ending::StopThenClose),
    };
    for (const std::vector<Scenario>& pair : both)
        rows.insert(rows.end(), pair.begin(), pair.end());
    rows.push_back({"StepSpaceThenErase", kStepMode, Score::Minuet, Start::FirstMeasureLastBeat,
                    "k4 n67 n65 c60.64", Ending::SpaceThenErase});
    return rows;
}

// The long score: 100 pages of two systems of two 4/4 measures on the
// violin and piano staves, a quarter chord at the start of every measure of
// the violin staff. Written once per run of the test program.
const QString& LongScorePath() {
    static QTemporaryDir folder;
    static QString path;
    if (path.isEmpty()) {
        constexpr int kPages = 100;
        constexpr int kSystemsPerPage = 2;
        constexpr int kMeasuresPerSystem = 2;
        const QString file = folder.filePath("long.zun");
        const bool written = WriteBuilderScoreOnPort(
            file, kPages, kSystemsPerPage, kMeasuresPerSystem, [](ScoreBuilder& score, GraphicPort* port) {
                for (size_t s = 0; s < score.Systems().size(); ++s)
                    for (Measure* measure : score.MeasuresOf(int(s))) {
                        ChordSpec chord;
                        chord.x = 100;
                        chord.steps = {2, 4};
                        score.Chord(port, measure, chord);
                    }
            });
        if (written) path = file;
    }
    return path;
}

class RecordingScenariosTest : public RecordingShell, public ::testing::WithParamInterface<Scenario> {
protected:
    void Open(const Scenario& scenario) {
        const QString source = scenario.score == Score::Minuet
                                   ? QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")
                                   : LongScorePath();
        ASSERT_FALSE(source.isEmpty());
        ASSERT_TRUE(OpenArmedCopy(source));
        if (scenario.autoBeam >= 0) SetAutoBeam(scenario.autoBeam == 1);
        const int last = LastMeasureOfPage(view->PageCount());
        switch (scenario.start) {
        case Start::FirstMeasureLastBeat:
            TypeRange(1, 3, 4, 3);
            break;
        case Start::EndOfFirstPage: {
            const int end = LastMeasureOfPage(1);
            TypeRange(end, 1, end + 6, 4);
            break;
        }
        case Start::EndOfScore:
            TypeRange(last, 1, last + 3, 4);
            break;
        }
        SetPrefStepRecording(scenario.mode);
    }

    void RunStep(const std::string& step) {
        if (step == "turn") {
            PlayUntilThePageTurns();
            return;
        }
        if (step == "commands") {
            RunEveryEnabledCommand();
            return;
        }
        if (step == "keys") {
            TypeEveryKey();
            return;
        }
        if (step == "U") {
            Press(Qt::Key_Up);
            Idle();
            return;
        }
        const char kind = step[0];
        const std::string rest = step.substr(1);
        if (kind == 'k') {
            Type(rest[0]);
        } else if (kind == 'n') {
            Play({uint8_t(std::stoi(rest))});
        } else if (kind == 'c') {
            std::vector<uint8_t> keys;
            std::stringstream list(rest);
            for (std::string key; std::getline(list, key, '.');)
                keys.push_back(uint8_t(std::stoi(key)));
            Play(keys);
        } else if (kind == 'x') {
            const int count = std::stoi(rest);
            for (int i = 0; i < count; ++i)
                Play({uint8_t(i % 2 ? 64 : 62)});
        } else if (kind == 'z') {
            EXPECT_TRUE(ChooseZoom(std::stoi(rest))) << "the zoom box stays usable";
            Idle();
        } else if (kind == 'p') {
            ChoosePage(std::stoi(rest));
            Idle();
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }

    // Real time: notes played while the score plays on, until the window
    // follows the playback to the next page.
    void PlayUntilThePageTurns() {
        const int from = ShownPage();
        const auto limit = std::chrono::steady_clock::now() + kCaptureBound;
        while (ShownPage() == from && RecordCommands::Running() && std::chrono::steady_clock::now() < limit)
            Play({67});
        EXPECT_NE(ShownPage(), from) << "the window follows the playback";
    }
};

TEST_P(RecordingScenariosTest, OneUndoGivesBackTheFileAndTheProgramGoesOn) {
    const Scenario& scenario = GetParam();
    Open(scenario);
    if (scenario.stemHandle) ASSERT_TRUE(SelectFirstStemHandle());
    const std::vector<uint8_t> before = Bytes();
    const int pagesBefore = PageBoxCount();

    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    ASSERT_TRUE(messages.empty()) << messages.front();
    if (scenario.mode == kRealTimeMode) {
        ASSERT_TRUE(IdleUntilCapturing());
    }
    std::stringstream steps(scenario.script);
    for (std::string step; steps >> step;)
        RunStep(step);
    End(scenario.ending);

    if (child) frame->ActivateChild(child);
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_FALSE(gRecording);
    EXPECT_TRUE(Bytes() == before) << "one Undo gives back the file";
    EXPECT_EQ(Fault(), nullptr);
    EXPECT_EQ(PageBoxCount(), pagesBefore) << "the page box follows the pages";
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingScenariosTest, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
