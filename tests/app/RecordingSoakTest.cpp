// A long run of random recordings against the started program, in both
// modes: notes and chords through the MIDI input, the view's keys, every
// enabled command, zooms, pages and the ways a recording stops. After every
// recording one Undo must give back the file and the document must keep
// every structural rule. It runs only when ZUNA_SOAK_SECONDS names how long;
// the seed it prints (or ZUNA_SOAK_SEED) replays a run; ZUNA_SOAK_MODE keeps
// it to one mode ("step" or "realtime"; both when it is not set). Each
// recording draws from its own generator, made from the seed and its number,
// so that ZUNA_SOAK_FROM replays a run from that recording on at once. Half
// of the ranges start where recordings are hardest to lay in: inside a note
// of the first staff that sounds past a beat, or past beat 1 of a measure
// whose first voice is empty.
#include "RecordingShell.h"

#include "midi/MIDIUtility.h"
#include "model/notes/Chords.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace recording_shell;

constexpr const char* kSecondsVariable = "ZUNA_SOAK_SECONDS";
constexpr const char* kSeedVariable = "ZUNA_SOAK_SEED";
constexpr const char* kModeVariable = "ZUNA_SOAK_MODE";
constexpr const char* kFromVariable = "ZUNA_SOAK_FROM";
constexpr int kMostActions = 40;
constexpr int kLowestKey = 48;
constexpr int kHighestKey = 84;
constexpr int kZoomEntries = 9; // the fixed zooms and "Page", not "Autre"
constexpr const char* kTypedKeys = "12345678rRsfnaep\x1b";

class RecordingSoakTest : public RecordingShell {
protected:
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

    void RandomAction(std::ostream& log) {
        switch (Pick(0, 9)) {
        case 0:
        case 1:
        case 2: {
            const auto key = uint8_t(Pick(kLowestKey, kHighestKey));
            log << " n" << int(key);
            Play({key});
            break;
        }
        case 3: {
            const auto key = uint8_t(Pick(kLowestKey, kHighestKey - 7));
            log << " c" << int(key);
            Play({key, uint8_t(key + 4), uint8_t(key + 7)});
            break;
        }
        case 4: {
            const char key = kTypedKeys[Pick(0, int(std::strlen(kTypedKeys)) - 1)];
            log << " k" << int(key);
            Type(key);
            break;
        }
        case 5: {
            const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete};
            const int key = keys[Pick(0, 4)];
            log << " K" << key;
            Press(key);
            break;
        }
        case 6: {
            const std::set<int> commands = EveryCommand();
            std::vector<int> enabled;
            for (int command : commands)
                if (command != kCmdStop && command != kCmdPlay && command != kCmdAppExit &&
                    command != kCmdFileClose && app->EvaluateCommand(command).enabled)
                    enabled.push_back(command);
            if (enabled.empty()) break;
            const int command = enabled[size_t(Pick(0, int(enabled.size()) - 1))];
            log << " C" << command;
            RunCommand(command);
            if (child) frame->ActivateChild(child);
            break;
        }
        case 7: {
            const int zoom = Pick(0, kZoomEntries - 1);
            log << " z" << zoom;
            ChooseZoom(zoom);
            break;
        }
        case 8: {
            const int page = Pick(1, view->PageCount());
            log << " p" << page;
            ChoosePage(page);
            break;
        }
        default:
            log << " i";
            Idle(Pick(1, 20));
            break;
        }
        log.flush();
        Idle();
    }

    // The starts (measure, beat) inside a note of the first staff's first
    // voice that sounds past a beat, and past beat 1 of its empty measures.
    std::vector<std::pair<int, int>> HardStarts() {
        constexpr double kThousandthsPerWhole = 1000.0;
        constexpr double kAllowance = 1e-6;
        std::vector<std::pair<int, int>> starts;
        DocStaff* first = ArmedStaff(0);
        for (Measure* measure : DocumentMeasures(document)) {
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, first);
            const int beats = std::max<int>(1, measure->GetBeats());
            const double beat = kThousandthsPerWhole / std::max<int>(1, measure->GetBeatUnit());
            bool empty = true;
            double at = 0;
            if (!cell) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                if (voice->GetNumber() == 1)
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                        const double length = SymbolThousandthsInVoice(symbol);
                        empty = false;
                        if (dynamic_cast<Chords*>(symbol))
                            for (int b = 1; b < beats; ++b)
                                if (at + kAllowance < b * beat && b * beat + kAllowance < at + length)
                                    starts.emplace_back(measure->GetNumber(), b + 1);
                        at += length;
                    }
            if (empty)
                for (int b = 2; b <= beats; ++b)
                    starts.emplace_back(measure->GetNumber(), b);
        }
        return starts;
    }

    // The mode of the next recording: the one ZUNA_SOAK_MODE names, else
    // either. The draw is made in every case, so that a seed takes the same
    // steps whatever the variable says.
    int16_t PickMode() {
        const auto drawn = int16_t(Pick(0, 1));
        const char* only = std::getenv(kModeVariable);
        if (only && std::string(only) == "step") return kStepMode;
        if (only && std::string(only) == "realtime") return kRealTimeMode;
        return drawn;
    }

    std::mt19937 random;
};

TEST_F(RecordingSoakTest, RandomRecordingsNeverEndTheProgramAndOneUndoGivesBackTheFile) {
    const char* seconds = std::getenv(kSecondsVariable);
    if (!seconds || std::atoi(seconds) <= 0) GTEST_SKIP() << kSecondsVariable << " is not set";
    const char* given = std::getenv(kSeedVariable);
    const unsigned seed = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "soak seed " << seed << " (" << kSeedVariable << "=" << seed << " replays it)" << std::endl;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(seconds));
    const QString scores[] = {QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"),
                              QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun")};
    const char* from = std::getenv(kFromVariable);
    int recordings = from ? std::max(0, std::atoi(from)) : 0;
    int perMode[2] = {0, 0};
    int endedByThemselves = 0;
    while (std::chrono::steady_clock::now() < limit) {
        // Each step is printed as it is taken, so that a crash shows where it came.
        std::ostream& log = std::cout;
        std::seed_seq recordingSeed{seed, unsigned(recordings)};
        random.seed(recordingSeed);
        const int score = Pick(0, 1);
        ASSERT_TRUE(OpenArmedCopy(scores[score], QStringLiteral("soak%1.zun").arg(recordings)));
        const int last = LastMeasureOfPage(view->PageCount());
        int start = Pick(1, last);
        int startBeat = Pick(1, 3);
        const std::vector<std::pair<int, int>> hard = HardStarts();
        const int hardPick = Pick(0, 2 * std::max<int>(1, int(hard.size())) - 1);
        if (hardPick < int(hard.size())) std::tie(start, startBeat) = hard[size_t(hardPick)];
        const int end = Pick(start, last + 2);
        const int endBeat = Pick(1, 3);
        TypeRange(start, startBeat, end, endBeat);
        const int16_t mode = PickMode();
        SetPrefStepRecording(mode);
        int autoBeam = -1;
        if (Pick(0, 3) == 0) {
            autoBeam = Pick(0, 1);
            SetAutoBeam(autoBeam == 1);
        }
        const std::vector<uint8_t> before = Bytes();
        log << "recording " << recordings << " score " << score << " mode " << mode << " range " << start
            << "." << startBeat << "-" << end << "." << endBeat << " beams " << autoBeam << ":";

        PressRecord();
        if (mode == kRealTimeMode) IdleUntilCapturing();
        // A first note, so that the recording changes the file and its Undo is
        // the one that gives it back (a recording that writes nothing leaves
        // no step to undo).
        // In step entry a value is chosen first: the palette's item may be
        // one that writes nothing (the double whole note, an accidental).
        if (mode == kStepMode) {
            const char value = char('1' + Pick(0, 7));
            log << " k" << int(value);
            Type(value);
        }
        const auto first = uint8_t(Pick(kLowestKey, kHighestKey));
        const bool wrote = Play({first});
        log << " first " << int(first) << (wrote ? "" : " (not taken)");
        const int actions = Pick(1, kMostActions);
        for (int i = 0; i < actions && RecordCommands::Running(); ++i)
            RandomAction(log);
        const auto ending = Ending(Pick(0, int(Ending::StopThenClose)));
        // A recording may have ended before the harness ends it: the score
        // played out, or a command (the audio palette's play) stopped it.
        // Playback that a command then started is stopped as the user does.
        if (!Recording()) {
            ++endedByThemselves;
            log << " ended";
        }
        if (StopPlayback()) log << " playback-stopped";
        log << " end " << int(ending) << std::endl;
        End(ending);
        if (child) frame->ActivateChild(child);
        Idle();
        SCOPED_TRACE("recording " + std::to_string(recordings) + ", seed " + std::to_string(seed));
        ASSERT_FALSE(RecordCommands::Running());
        if (wrote) {
            EXPECT_TRUE(Bytes() == before) << "one Undo gives back the file";
        }
        ASSERT_EQ(Fault(), nullptr);
        if (HasFailure()) break;
        // The windows go, their changes given up, before the next recording.
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return ui::MessageResult::No;
        });
        for (QPointer<ui::ChildFrame> window : {opened, child})
            if (window) window->close();
        Idle();
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return ui::MessageResult::Ok;
        });
        ++recordings;
        ++perMode[mode == kStepMode ? 1 : 0];
    }
    std::cout << "soak: " << recordings << " recordings (" << perMode[1] << " step entry, " << perMode[0]
              << " real time; " << endedByThemselves << " ended before the harness stopped them), seed "
              << seed << std::endl;
}

} // namespace
