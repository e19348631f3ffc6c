// One time, one measure and beat: on the minuet with its first measure set
// to 2/4 (it keeps its three beats of music and plays them) and tempo
// changes set with the "Tempo" dialog, every note is struck by the player,
// followed by the counter and the play cursor, written into the file
// "Exporter MIDI" makes and given its place in the velocity command's ramp
// at the same measure and beat and the same time. The recordings, which
// write what is played at a time, are tried on the same measure in
// RecordingAfterOverfullMeasureTest.
#include "ExportedMidi.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "StructureCommandShell.h"

#include "dialogs/commands/DTempoMetronomo.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "midi/PlayCounter.h"
#include "midi/PlayCursor.h"
#include "midi/PlayPosition.h"
#include "midi/TimelineCheck.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTwoFourButton = 4;
constexpr int kLastMeasureLooked = 4;     // the overfull measure, a slow stretch and the tempo given back
constexpr int32_t kLongestPlay = 2000000; // clock units; the page lasts far less
// The player's clock units: a quarter at 60 a minute lasts kResolution of them.
constexpr double kSecondsPerClockUnit = 1.0 / ZunaPlay::kResolution;
// A note and its place agree within two clock units: each is rounded to the
// nearest unit on its own.
constexpr double kSameTime = 2 * kSecondsPerClockUnit;
constexpr int kRampStart = 1;
constexpr int kRampEnd = 121;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kStatusKind = 0xF0;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kTempoMeta = 0x51;
constexpr uint8_t kMeterMeta = 0x58;
constexpr double kSmfSecondsPerMicrosecond = 1e-6;
constexpr int kQuartersPerWhole = 4;

// One note-on as one reader places it: its measure and beat, its time in
// seconds from the score's start (where the reader knows it) and its key.
struct Placed {
    int measure = 0;
    int beat = 0;
    int key = 0;
    double seconds = 0.0;
};

std::string Places(const std::vector<Placed>& notes) {
    std::ostringstream out;
    for (const Placed& note : notes)
        out << note.measure << ":" << note.beat << ":" << note.key << " ";
    return out.str();
}

// Every key the player sends with a velocity, with the clock unit it came at.
class StrikeLogInPlayedTime : public SoundPort {
public:
    void SendNote(int16_t, uint8_t, uint8_t key, uint8_t velocity) override {
        if (velocity != 0) strikes.push_back({now, key});
    }
    int32_t now = 0;
    std::vector<std::pair<int32_t, int>> strikes;
};

class PlayedTimeAgreementTest : public StructureCommandShell {
protected:
    void TearDown() override {
        PlayCursor::Destroy();
        StructureCommandShell::TearDown();
    }

    // The minuet in a window, its first measure in 2/4 over its three
    // beats, at 120 a quarter but from beat 2 of measure 2 to beat 3 of
    // measure 3, which go at 72; the dialog gives 120 back on measure 4.
    void OpenTheScore() {
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        SetMeter(1, 1, kTwoFourButton);
        ASSERT_EQ(FindMeasureByNumber(score, 1)->GetBeats(), 2);
        SetTempo(1, 1, LastMeasureNumber(score), 3, 120);
        SetTempo(2, 2, 3, 3, 72);
        EXPECT_TRUE(messages.empty());
    }
    void SetTempo(int fromMeasure, int fromBeat, int toMeasure, int toBeat, int bpm) {
        RunWithDialog<DTempoMetronomo>(kCmdTempo, [&](DTempoMetronomo& dialog) {
            dialog.SetItemText(MeasureRangeFields::kFromField, QString::number(fromMeasure));
            dialog.SetItemText(MeasureRangeFields::kToField, QString::number(toMeasure));
            dialog.SetItemText(DTempoMetronomo::kFromBeatField, QString::number(fromBeat));
            dialog.SetItemText(DTempoMetronomo::kToBeatField, QString::number(toBeat));
            dialog.SetItemText(DTempoMetronomo::kMetronomeField, QString::number(bpm));
            Click(dialog, ui::kIdOk);
        });
    }

    // The note-ons of the measures looked at, as the score writes them, in score order.
    std::vector<Placed> Written() const {
        std::vector<Placed> notes;
        for (const std::string& line : TimelineCheck::Dump(score)) {
            Placed note;
            int clock = 0;
            char kind[4] = {};
            if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s key %d", &note.measure, &note.beat,
                            &clock, kind, &note.key) == 5 &&
                std::string(kind) == "on" && note.measure <= kLastMeasureLooked)
                notes.push_back(note);
        }
        return Ordered(notes);
    }
    // Notes of one instant by key, instants in time order.
    static std::vector<Placed> Ordered(std::vector<Placed> notes) {
        std::stable_sort(notes.begin(), notes.end(), [](const Placed& a, const Placed& b) {
            if (a.measure != b.measure) return a.measure < b.measure;
            if (a.beat != b.beat) return a.beat < b.beat;
            return a.key < b.key;
        });
        return notes;
    }

    // The player run from the first measure: each strike of the measures
    // looked at, placed by the counter at that time; the play cursor's bar at
    // every beat it stands on inside the measure the player is in; and the
    // time the page's music ends, for the ramp.
    std::vector<Placed> Played(std::vector<std::string>& cursorFaults, double& pageEnd) {
        SetPrefMetronomeOn(0);
        SetPrefFollowPlayback(1);
        StrikeLogInPlayedTime port;
        ZunaPlay player;
        player.Prepare(score, &port, nullptr, ZunaPlay::kResolution);
        player.Start(0, nullptr);
        PlayCursor* cursor = PlayCursor::Instance(view);
        EXPECT_NE(cursor, nullptr);
        Page* firstPage = Children<DocumentPageRel>(score).Next();
        std::vector<Placed> notes;
        int32_t start = -1;
        int32_t endOfPage = 0;
        for (int32_t time = 1; time < kLongestPlay && !player.Finished(); ++time) {
            port.now = time;
            const size_t before = port.strikes.size();
            player.Tick(time);
            const PlayCounter::Values counter = PlayCounter::Read();
            Measure* measure = PlayPosition::GetMeasure();
            if (measure && cursor) CheckCursor(*cursor, measure, counter, cursorFaults);
            if (measure && PageOf(measure) == firstPage) endOfPage = time;
            for (size_t i = before; i < port.strikes.size(); ++i) {
                if (start < 0) start = time;
                if (counter.measure <= kLastMeasureLooked)
                    notes.push_back({counter.measure, counter.beat, port.strikes[i].second,
                                     (time - start) * kSecondsPerClockUnit});
            }
        }
        pageEnd = (endOfPage - start) * kSecondsPerClockUnit;
        PlayPosition::Clear();
        return Ordered(notes);
    }
    static Page* PageOf(Measure* measure) {
        System* system = SystemMeasureRel::GetSystem(measure);
        return system ? PageSystemRel::GetPage(system) : nullptr;
    }
    // The cursor stands on the counter's beat, inside the measure played.
    static void CheckCursor(PlayCursor& cursor, Measure* measure, const PlayCounter::Values& counter,
                            std::vector<std::string>& faults) {
        if (measure->GetNumber() > kLastMeasureLooked) return;
        const std::string where = "measure " + std::to_string(measure->GetNumber()) + " beat " +
                                  std::to_string(PlayPosition::GetBeatIndex() + 1);
        if (measure->GetNumber() != counter.measure || PlayPosition::GetBeatIndex() + 1 != counter.beat)
            faults.push_back(where + ": the counter shows measure " + std::to_string(counter.measure) +
                             " beat " + std::to_string(counter.beat));
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = PageOf(measure);
        const int32_t left = measure->GetLeft() - system->GetLeft() + page->GetLeftMargin();
        const int32_t x = cursor.BarAt(measure, PlayPosition::GetBeatIndex()).x;
        if (x <= left || x >= left + measure->GetWidth())
            faults.push_back(where + ": the cursor stands outside its measure");
    }

    // The note-ons of the measures looked at in the file "Exporter MIDI"
    // writes, placed by the file's own meter and tempo events.
    std::vector<Placed> Exported() {
        const MidiFileData data = ExportedThroughTheCommand(*app, folder.filePath("temps.mid"));
        if (data.tracks.empty()) return {};
        // The conductor: meters by tick, tempi by tick.
        std::map<int64_t, std::pair<int, int>> meters;
        std::map<int64_t, double> secondsPerQuarter;
        for (const MidiFileEvent& event : data.tracks.front().events) {
            if (event.status != kMetaEvent) continue;
            const auto byte = [&event](size_t i) { return int(uint8_t(event.data[i])); };
            if (event.data1 == kMeterMeta && event.data.size() >= 2)
                meters[event.tick] = {byte(0), 1 << byte(1)};
            if (event.data1 == kTempoMeta && event.data.size() >= 3)
                secondsPerQuarter[event.tick] =
                    ((byte(0) << 16) | (byte(1) << 8) | byte(2)) * kSmfSecondsPerMicrosecond;
        }
        std::vector<Placed> notes;
        for (const MidiFileTrack& track : data.tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & kStatusKind) == kNoteOnStatus && event.data2 != 0) {
                    Placed note = PlaceTick(event.tick, data.division, meters, secondsPerQuarter);
                    note.key = event.data1;
                    if (note.measure <= kLastMeasureLooked) notes.push_back(note);
                }
        return Ordered(notes);
    }
    static Placed PlaceTick(int64_t tick, int division, const std::map<int64_t, std::pair<int, int>>& meters,
                            const std::map<int64_t, double>& secondsPerQuarter) {
        Placed placed;
        // Measures laid end to end from the file's start, each in the meter
        // in force at its first tick.
        int64_t measureStart = 0;
        int measure = 1;
        std::pair<int, int> meter{4, 4};
        for (;;) {
            for (const auto& [at, m] : meters)
                if (at <= measureStart) meter = m;
            const int64_t beatTicks = int64_t(division) * kQuartersPerWhole / meter.second;
            const int64_t length = beatTicks * meter.first;
            if (tick < measureStart + length) {
                placed.measure = measure;
                placed.beat = int((tick - measureStart) / beatTicks) + 1;
                break;
            }
            measureStart += length;
            ++measure;
        }
        double seconds = 0.0;
        int64_t at = 0;
        double perQuarter = 0.5;
        for (const auto& [change, value] : secondsPerQuarter) {
            if (change > tick) break;
            seconds += double(change - at) / division * perQuarter;
            at = change;
            perQuarter = value;
        }
        placed.seconds = seconds + double(tick - at) / division * perQuarter;
        return placed;
    }

    // A ramp from kRampStart to kRampEnd over the whole first page with the
    // velocity command; the velocity each note of the measures looked at got.
    std::vector<Placed> Ramped() {
        MarkWholePage(*view);
        EXPECT_TRUE(DriveModalDialog<DValoriDinamica>(
            [&] { EXPECT_TRUE(RunCommand(kCmdChangeVelocity)); },
            [](DValoriDinamica& dialog) {
                ClickItem(dialog, DValoriDinamica::kRamp);
                dialog.SetItemText(DValoriDinamica::kStartField, QString::number(kRampStart));
                dialog.SetItemText(DValoriDinamica::kEndField, QString::number(kRampEnd));
                dialog.OnOK();
            }));
        std::vector<Placed> notes;
        for (const std::string& line : TimelineCheck::Dump(score)) {
            Placed note;
            int clock = 0, velocity = 0;
            char kind[4] = {};
            if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s key %d velocity %d", &note.measure,
                            &note.beat, &clock, kind, &note.key, &velocity) == 6 &&
                std::string(kind) == "on" && note.measure <= kLastMeasureLooked) {
                note.seconds = velocity; // the velocity, read back below
                notes.push_back(note);
            }
        }
        return Ordered(notes);
    }
};

} // namespace

TEST_F(PlayedTimeAgreementTest, EveryReaderPutsATimeAtOneMeasureAndBeat) {
    OpenTheScore();
    const std::vector<Placed> written = Written();
    ASSERT_FALSE(written.empty());
    std::vector<std::string> cursorFaults;
    double pageEnd = 0.0;
    const std::vector<Placed> played = Played(cursorFaults, pageEnd);
    const std::vector<Placed> exported = Exported();
    EXPECT_EQ(Places(played), Places(written)) << "the counter's measure and beat of each note struck";
    EXPECT_EQ(cursorFaults, std::vector<std::string>{});
    EXPECT_EQ(Places(exported), Places(written)) << "the exported file's measure and beat of each note";
    ASSERT_EQ(played.size(), exported.size());
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_NEAR(exported[i].seconds, played[i].seconds, kSameTime)
            << "note " << i << " of key " << played[i].key << " in measure " << played[i].measure;

    // The ramp lays its velocities along the time the page's measures play.
    const std::vector<Placed> ramped = Ramped();
    ASSERT_EQ(Places(ramped), Places(played));
    ASSERT_GT(pageEnd, 0.0);
    for (size_t i = 0; i < played.size(); ++i) {
        const double expected = kRampStart + (kRampEnd - kRampStart) * played[i].seconds / pageEnd;
        EXPECT_NEAR(ramped[i].seconds, expected, 1.0)
            << "velocity of the note of key " << played[i].key << " at measure " << played[i].measure
            << " beat " << played[i].beat;
    }
}
