// Recordings made as a musician makes them, in the started program, in step
// entry and in real time, on the example minuet and on a score of 100 pages:
// every note value played into measures that hold music, with chords,
// accidentals and rests, automatic beaming on and off; entry and playback
// across page turns; a zoom and a page chosen while recording; every command
// and key that stays enabled; Stop followed in the same batch of events by
// Undo, "Effacer", "Ouvrir" or closing the window; recordings that start
// inside a kept note, past beat 1 of an empty voice, or end inside a measure
// or stop early, and what they leave in the measures they touch (the music
// where it was played, the kept music in its place, every measure as long as
// its meter, no slur left over notes that went). Each ends with one Undo
// that gives back the file byte for byte and a document that keeps every
// structural rule.
#include "RecordingShell.h"

#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieInsertion.h"
#include "midi/MIDIUtility.h"
#include "midi/PlayCounter.h"
#include "midi/WrittenVoice.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QPointer>

#include <array>
#include <cmath>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace recording_shell;

enum class Score { Minuet, Long, Duo };
// Where the record range starts: beat 3 of the first measure (entry first
// fills the end of a measure, then goes on into measures that hold music),
// the last measure of the first page, the last measure of the score, or the
// range the row gives.
enum class Start { FirstMeasureLastBeat, EndOfFirstPage, EndOfScore, Given };

// What a measure of the recorded staff holds after Stop, before the Undo:
// its entry voice as WrittenVoice writes it ("keys/value", "r" and the value
// for a rest, dots, "~" for a tie), searched with the pattern; the voice
// lasts the measure's meter; and, unless -1, the number of slurs anchored in
// the measure staff.
struct Expect {
    Expect(int measure, std::string pattern, int slurs = -1)
        : measure(measure), pattern(std::move(pattern)), slurs(slurs) {}
    int measure;
    std::string pattern;
    int slurs;
};

struct Scenario {
    std::string name;
    int16_t mode;
    Score score;
    Start start;
    // Space-separated steps: "k<c>" types c in the view; "n<key>" plays a
    // key; "c<key>.<key>..." a chord; "x<count>" that many notes; "z<index>"
    // chooses a zoom; "p<page>" chooses a page; "turn" plays on until the
    // window shows the next page; "commands" runs every enabled command;
    // "keys" types every key of the view; "U" presses the Up arrow;
    // "b<measure>" waits until the playback reaches that measure.
    std::string script;
    Ending ending = Ending::Stop;
    int autoBeam = -1;       // 0 off, 1 on, -1 as the score has it
    bool stemHandle = false; // a stem's handle selected before "enr"
    // Start::Given: start measure and beat, end measure and beat.
    std::array<int, 4> range{};
    int armed = 0; // the document staff armed (0 the first)
    std::vector<Expect> expects{};
    // Unless 0: the last note of this measure of the recorded staff is tied
    // to the first of the next measure before the recording.
    int tieAcrossBarFrom = 0;
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) {
    return out << scenario.name;
}

// The ticks of the value that digit key chooses, and the notes that fill
// the quarter left at the record start and write two more in the next measure.
int NotesToCrossAMeasure(int digit, int alreadyWritten) {
    constexpr int kWholeTicks = 1920;
    constexpr int kQuarterTicks = 480;
    const int ticks = kWholeTicks >> (digit - 1);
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

// A row with its own range and what it leaves in the measures.
Scenario Ranged(const std::string& name, int16_t mode, Score score, std::array<int, 4> range, int armed,
                const std::string& script, std::vector<Expect> expects) {
    Scenario row{name, mode, score, Start::Given, script};
    row.range = range;
    row.armed = armed;
    row.expects = std::move(expects);
    return row;
}

// Recordings that start inside a kept note, past beat 1 of an empty voice,
// end inside a measure or stop early. The minuet's measure 32 is a dotted
// half G4 (67), its bass measure 2 a dotted half B3 (59); measure 1 is
// D5 (74) and a slurred run of eighths G4 A4 B4 C5, measure 2 D5 G4 G4,
// measure 3 E5 (76) and eighths C5 D5 E5 F#5. The duo's first staff has
// nothing in measure 5.
std::vector<Scenario> RangedRows() {
    return {
        // The kept note ends at the start beat; the notes follow it in the order played.
        Ranged("StepInsideAKeptNote", kStepMode, Score::Minuet, {32, 2, 32, 3}, 0, "k4 n60 n62 n64",
               {{32, "^ 67/4 60/8 62/8 64/8 r8$"}}),
        Ranged("RealTimeInsideAKeptNote", kRealTimeMode, Score::Minuet, {32, 2, 32, 3}, 0, "n60 n62 n64",
               {{32, "^ 67/4 (.* )?60/"}}),
        Ranged("StepInsideAKeptNoteOfTheBass", kStepMode, Score::Minuet, {2, 2, 3, 3}, 1,
               "k3 n43 n45 n47 n48", {{2, "^ 59/4 43/4 45/4$"}, {3, "^ 47/4 48/4 r4$"}}),
        // Into the next measure too.
        Ranged("RealTimeInsideAKeptNoteOfTheBass", kRealTimeMode, Score::Minuet, {2, 2, 3, 3}, 1,
               "n43 n45 b3 n47 n48", {{2, "^ 59/4 (.* )?43/"}, {3, " (47|48)/"}}),
        // An empty voice is filled with rests up to the start beat.
        Ranged("StepPastBeatOneOfAnEmptyVoice", kStepMode, Score::Duo, {5, 3, 5, 4}, 0, "k4 n60 n62",
               {{5, "^ r2 60/8 62/8 r4$"}}),
        Ranged("RealTimePastBeatOneOfAnEmptyVoice", kRealTimeMode, Score::Duo, {5, 3, 5, 4}, 0, "n60",
               {{5, "^ r2 (.* )?60/"}}),
        // A range that ends inside the start measure keeps the rest of it.
        Ranged("StepOnBeatOneEndingInsideTheMeasure", kStepMode, Score::Minuet, {3, 1, 3, 1}, 0, "k3 n60",
               {{3, "^ 60/4 72/8 74/8 76/8 78/8$"}}),
        // Stop fills the measure entry stopped in; the slur over the run whose
        // end went goes with it.
        Ranged("StepStoppedInsideAMeasure", kStepMode, Score::Minuet, {1, 3, 4, 3}, 0, "k4 n67 n65 n60",
               {{1, "^ 74/4 67/8 69/8 67/8 65/8$", 0},
                {2, "^ 60/8 r8 r4 r4$"},
                {3, "^ 76/4 72/8 74/8 76/8 78/8$"}}),
        // A measure that entry only reached keeps its music.
        Ranged("StepStoppedAtTheStartOfAMeasure", kStepMode, Score::Minuet, {1, 3, 4, 3}, 0, "k4 n67 n65",
               {{1, "^ 74/4 67/8 69/8 67/8 65/8$"}, {2, "^ 74/4 67/4 67/4$"}}),
        // A tie that led out of the range goes with the note it came from:
        // the note it led to, A4 (69) at the start of measure 21, sounds again.
        [] {
            Scenario row =
                Ranged("StepOverATieLeadingOutOfTheRange", kStepMode, Score::Minuet, {20, 3, 20, 3}, 0,
                       "k3 n60", {{20, "^ 73/4 71/8 73/8 60/4$"}, {21, "^ 69/8 "}});
            row.tieAcrossBarFrom = 20;
            return row;
        }(),
        // The slur over the recorded measure's run goes with its notes.
        Ranged("RealTimeOverASlurredRun", kRealTimeMode, Score::Minuet, {1, 1, 1, 3}, 0, "n60",
               {{1, " 60/", 0}}),
    };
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
        // A run of 128ths, beamed at the end.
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
    for (const Scenario& row : RangedRows())
        rows.push_back(row);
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
        const QString source =
            scenario.score == Score::Minuet ? QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")
            : scenario.score == Score::Duo  ? QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun")
                                            : LongScorePath();
        ASSERT_FALSE(source.isEmpty());
        ASSERT_TRUE(OpenArmedCopy(source, QStringLiteral("score.zun"), scenario.armed));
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
        case Start::Given:
            TypeRange(scenario.range[0], scenario.range[1], scenario.range[2], scenario.range[3]);
            break;
        }
        SetPrefStepRecording(scenario.mode);
        if (scenario.tieAcrossBarFrom != 0) TieAcrossTheBar(scenario);
        if (scenario.mode == kRealTimeMode && scenario.start == Start::Given) SlowDownFrom(scenario.range[0]);
    }

    // A real-time range of a beat or two lasts a second at the score's
    // tempo, less than a loaded machine may take between two idle passes:
    // from the measure the range starts in, the score plays slowly enough
    // that the notes land where the script plays them, however fast the
    // machine runs the program.
    void SlowDownFrom(int number) {
        constexpr int16_t kSlowBeatsPerMinute = 30;
        for (Measure* measure : DocumentMeasures(document))
            if (measure->GetNumber() == number)
                ScoreFixture::InStep([&] {
                    MeasureTimeElementRel::AcquireTempo(measure, 1, 0)->SetTempo(kSlowBeatsPerMinute);
                });
    }
    // Idle passes until the playback has reached the measure.
    void WaitForMeasure(int number) {
        EXPECT_TRUE(
            IdleUntil([&] { return PlayCounter::Read().measure >= number || !RecordCommands::Running(); },
                      std::chrono::duration_cast<std::chrono::seconds>(kCaptureBound)) &&
            RecordCommands::Running())
            << "the playback reaches measure " << number;
    }

    // The tie the "Liaisons" command makes across the bar line.
    void TieAcrossTheBar(const Scenario& scenario) {
        const auto firstNotes = [](MeasureStaff* cell) {
            std::vector<Note*> notes;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        notes.push_back(static_cast<Note*>(Children<ChordNoteRel>(chord).Next()));
            return notes;
        };
        MeasureStaff* from = RecordedCell(scenario, scenario.tieAcrossBarFrom);
        MeasureStaff* to = RecordedCell(scenario, scenario.tieAcrossBarFrom + 1);
        ASSERT_TRUE(from && to);
        const std::vector<Note*> before = firstNotes(from);
        const std::vector<Note*> after = firstNotes(to);
        ASSERT_TRUE(!before.empty() && !after.empty());
        ScoreFixture::InStep([&] {
            MarkValue* first = nullptr;
            MarkValue* second = nullptr;
            CreateTie(before.back(), after.front(), first, second, TieValue::kAutomatic);
            SetTieShape(first, second, 0);
            PlaybackUpkeep::JoinTiedNoteEvents(before.back(), after.front());
        });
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
        } else if (kind == 'b') {
            WaitForMeasure(std::stoi(rest));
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

    MeasureStaff* RecordedCell(const Scenario& scenario, int number) {
        for (Measure* measure : DocumentMeasures(document))
            if (measure->GetNumber() == number)
                return DocMeasureStaffRel::FindMeasureStaff(measure, ArmedStaff(scenario.armed));
        return nullptr;
    }
    // The entry voice of a measure of the recorded staff, as WrittenVoice writes it.
    std::string MeasureText(const Scenario& scenario, int number) {
        const std::string all = WrittenVoice(document, ArmedStaff(scenario.armed));
        std::string text;
        int measure = 1;
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t bar = all.find(" |", at);
            if (measure == number) return all.substr(at, bar == std::string::npos ? bar : bar - at);
            if (bar == std::string::npos) break;
            at = bar + 2;
            ++measure;
        }
        return text;
    }
    // Whether the entry voice of the measure lasts its meter (thousandths of a whole).
    bool LastsItsMeter(MeasureStaff* cell) {
        Measure* measure = MeasureMeasureStaffRel::GetMeasure(cell);
        const double meter = 1000.0 * measure->GetBeats() / measure->GetBeatUnit();
        double sum = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            if (voice->GetNumber() == 1)
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    sum += SymbolThousandthsInVoice(symbol);
        return std::abs(sum - meter) < 1;
    }
    int SlursOn(MeasureStaff* cell) {
        int count = 0;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            count += dynamic_cast<MarkSlur*>(symbol) != nullptr;
        return count;
    }
    void CheckWritten(const Scenario& scenario) {
        if (scenario.expects.empty()) return;
        EXPECT_EQ(Fault(), nullptr) << "the recorded document keeps every structural rule";
        for (const Expect& expect : scenario.expects) {
            SCOPED_TRACE("measure " + std::to_string(expect.measure));
            MeasureStaff* cell = RecordedCell(scenario, expect.measure);
            ASSERT_NE(cell, nullptr);
            const std::string text = MeasureText(scenario, expect.measure);
            EXPECT_TRUE(std::regex_search(text, std::regex(expect.pattern))) << "\"" << text << "\"";
            EXPECT_TRUE(LastsItsMeter(cell)) << "\"" << text << "\" lasts its meter";
            if (expect.slurs >= 0) {
                EXPECT_EQ(SlursOn(cell), expect.slurs);
            }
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
    if (scenario.stemHandle) {
        ASSERT_TRUE(SelectFirstStemHandle());
    }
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
    End(scenario.ending, [&] { CheckWritten(scenario); });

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
