// A measure given a meter shorter than the music it holds still plays and
// exports every note written in it, at its written place: the imported
// performance, measures 3 to 4 removed, two measures added before measure 1,
// D major with its notes transposed over measures 5 to 6, then 3/4 set on
// measure 4, which keeps its four beats of music. The player (ticked by hand
// as the play command ticks it) strikes every written note-on, instant by
// instant in the written order, the play cursor passes the measure's fourth
// beat, and "Exporter MIDI" writes the same instants.
#include "ExportedMidi.h"
#include "StructureCommandShell.h"
#include "app/TaskExport.h"
#include "app/TaskImport.h"
#include "display/WindowZuna.h"
#include "midi/ImportTranscription.h"
#include "midi/MidiFileReader.h"
#include "midi/PlayPosition.h"
#include "midi/TimelineCheck.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/ProgramSettings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kThreeFourButtonInOverMeterTest = 3;
constexpr int kDMajor = 2;
constexpr int kTransposeUp = 1;
constexpr int16_t kOverfullMeasure = 4;
constexpr int kBeatsWritten = 4;
constexpr int32_t kLongestPlay = 1000000; // clock units; the piece lasts far less
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kStatusKind = 0xF0;

// The keys struck at one instant, in the order of the instants.
using Instants = std::vector<std::multiset<int>>;

// Every key the port is sent with a velocity, with the clock unit it came at.
class StrikeLogInOverMeterTest : public SoundPort {
public:
    void SendNote(int16_t, uint8_t, uint8_t key, uint8_t velocity) override {
        if (velocity != 0) strikes[now].insert(key);
    }
    int32_t now = 0;
    std::map<int32_t, std::multiset<int>> strikes;
};

Instants InOrder(const std::map<int64_t, std::multiset<int>>& byTime) {
    Instants instants;
    for (const auto& [time, keys] : byTime)
        instants.push_back(keys);
    return instants;
}

// The note-ons of the score's sound events, instant by instant in score order.
Instants WrittenInstants(Document* score) {
    Instants instants;
    std::string last;
    for (const std::string& line : TimelineCheck::Dump(score)) {
        int measure = 0, beat = 0, clock = 0, key = 0;
        char kind[4] = {};
        if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s key %d", &measure, &beat, &clock, kind,
                        &key) != 5 ||
            std::string(kind) != "on")
            continue;
        const std::string instant =
            std::to_string(measure) + ":" + std::to_string(beat) + ":" + std::to_string(clock);
        if (instant != last) instants.emplace_back();
        last = instant;
        instants.back().insert(key);
    }
    return instants;
}

class MeasureOverItsMeterSoundTest : public StructureCommandShell {
protected:
    void TearDown() override {
        TaskExport::SetPathChooser(nullptr);
        StructureCommandShell::TearDown();
    }

    // The user's steps from the import on; the imported score's window
    // becomes the one the commands work on.
    void ImportAndSetTheShorterMeter() {
        ASSERT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/piano-human.mid"),
                                           ImportSettings{}));
        view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        RemoveMeasures(3, 4);
        AddMeasures(true, 1, 2);
        SetKey(5, 6, kDMajor, kTransposeUp);
        SetMeter(kOverfullMeasure, kOverfullMeasure, kThreeFourButtonInOverMeterTest);
        ASSERT_EQ(FindMeasureByNumber(score, kOverfullMeasure)->GetBeats(), 3);
    }

    // What the player strikes from the first measure to the end, and the
    // beats of the overfull measure the play cursor stands on.
    Instants Played(std::set<int16_t>& cursorBeats) {
        SetPrefMetronomeOn(0);
        StrikeLogInOverMeterTest port;
        ZunaPlay player;
        player.Prepare(score, &port, nullptr, ZunaPlay::kResolution);
        player.Start(0, nullptr);
        Measure* overfull = FindMeasureByNumber(score, kOverfullMeasure);
        for (int32_t time = 1; time < kLongestPlay && !player.Finished(); ++time) {
            port.now = time;
            player.Tick(time);
            if (PlayPosition::GetMeasure() == overfull) cursorBeats.insert(PlayPosition::GetBeatIndex());
        }
        PlayPosition::Clear();
        return InOrder({port.strikes.begin(), port.strikes.end()});
    }

    // The note-ons "Exporter MIDI" writes, instant by instant.
    Instants Exported() {
        const MidiFileData data = ExportedThroughTheCommand(*app, folder.filePath("mesure.mid"));
        std::map<int64_t, std::multiset<int>> byTick;
        for (const MidiFileTrack& track : data.tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & kStatusKind) == kNoteOnStatus && event.data2 != 0)
                    byTick[event.tick].insert(event.data1);
        return InOrder(byTick);
    }
};

TEST_F(MeasureOverItsMeterSoundTest, EveryNoteWrittenInItSoundsAndIsExportedInItsPlace) {
    ImportAndSetTheShorterMeter();
    EXPECT_TRUE(messages.empty());
    const Instants written = WrittenInstants(score);
    ASSERT_FALSE(written.empty());
    std::set<int16_t> cursorBeats;
    EXPECT_EQ(Played(cursorBeats), written) << "what the player strikes";
    EXPECT_EQ(int(cursorBeats.size()), kBeatsWritten) << "the beats the cursor passes in measure 4";
    EXPECT_EQ(Exported(), written) << "what the exported file strikes";
}

} // namespace
