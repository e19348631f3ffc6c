// The example minuet played by the program's player on the real clock thread,
// at the tempo of the argument (a tempo mark on its first measure), through
// a port that stamps each message with the monotonic clock; the messages are
// then rendered by the built-in synthesiser through FluidSynth's file driver
// into a WAV file, each at the moment it was sent. The same messages are
// rendered again into a second file, each at the time that the score gives
// it (worked out from the score alone). The onset of every strike of the
// score is found in both files by one detector (the first rise of the
// sound's high-frequency energy near the strike's time), so that the
// detector's own delay cancels: a strike's error is its onset in the played
// file less its onset in the score's file. Reported: the median, 95th
// percentile and largest absolute error, and the drift (the mean error over
// the last eight measures less that over the first eight). The WAV files are
// kept in the system's temporary folder.
#include "PlaybackLateness.h"
#include "midi/ExampleMinuet.h"
#include "midi/WinClock.h"
#include "midi/ZunaPlay.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "platform/mm/MonotonicTime.h"
#include "platform/mm/SynthOutput.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"
#include "support/TestApplication.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOnsetRate = 96000;
// FluidSynth's smallest block (64 frames, two thirds of a millisecond at this
// rate): a message lands within a third of a millisecond of its moment.
constexpr int kOnsetBlock = 64;
constexpr double kOnsetNsPerSecond = 1e9;

// One message as the port was given it, with the moment it came.
struct StampedMessage {
    int64_t ns;
    uint8_t status, data1, data2;
    char kind;
    int16_t device;
};

class StampingPort : public SoundPort {
public:
    StampingPort() { _log.reserve(1 << 14); }
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        Add('n', device, uint8_t(0x90 + channel - 1), key, velocity);
    }
    void SetVolume(int16_t device, uint8_t channel, int16_t volume) override {
        Add('v', device, uint8_t(0xB0 + channel - 1), 7, uint8_t(volume));
    }
    void SetProgram(int16_t device, uint8_t channel, uint8_t program) override {
        Add('p', device, uint8_t(0xC0 + channel - 1), uint8_t(program - 1), 0);
    }
    void SetPan(int16_t device, uint8_t channel, int16_t pan) override {
        Add('c', device, uint8_t(0xB0 + channel - 1), 10, uint8_t(pan));
    }
    std::vector<StampedMessage> Log() {
        std::lock_guard<std::mutex> guard(_lock);
        return _log;
    }

private:
    void Add(char kind, int16_t device, uint8_t status, uint8_t data1, uint8_t data2) {
        const int64_t ns = MonotonicTime::Nanoseconds();
        std::lock_guard<std::mutex> guard(_lock);
        if (_log.size() < _log.capacity()) _log.push_back({ns, status, data1, data2, kind, device});
    }
    std::mutex _lock;
    std::vector<StampedMessage> _log;
};

// Renders the messages, each at its sample, into a WAV file; the left
// channel's samples (empty when nothing could be rendered).
std::vector<double> Render(const std::string& path,
                           const std::vector<std::pair<double, StampedMessage>>& timed, double seconds) {
    std::vector<std::pair<double, StampedMessage>> sorted = timed;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        std::unique_ptr<SynthOutput> synth = SynthOutput::ToFile(path, kOnsetRate, kOnsetBlock);
        if (!synth->Audible()) return {};
        size_t next = 0;
        const auto blocks = int64_t(seconds * kOnsetRate / kOnsetBlock);
        for (int64_t block = 0; block < blocks; ++block) {
            // What falls before the middle of the block sounds from its start.
            const double edge = (double(block) + 0.5) * kOnsetBlock;
            while (next < sorted.size() && sorted[next].first < edge) {
                const StampedMessage& m = sorted[next++].second;
                synth->Send(m.status, m.data1, m.data2);
            }
            synth->RenderBlock();
        }
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const int dataAt = bytes.indexOf("data");
    std::vector<double> left;
    for (qsizetype at = dataAt + 8; dataAt >= 0 && at + 3 < bytes.size(); at += 4)
        left.push_back(double(int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8))));
    return left;
}

// High-frequency energy in frames of a millisecond, every half millisecond.
constexpr int kHop = kOnsetRate / 2000;
std::vector<double> Energy(const std::vector<double>& x) {
    std::vector<double> energy;
    const int window = 2 * kHop;
    for (size_t start = 1; start + window < x.size(); start += kHop) {
        double sum = 0;
        for (size_t n = start; n < start + window; ++n)
            sum += (x[n] - x[n - 1]) * (x[n] - x[n - 1]);
        energy.push_back(sum / window);
    }
    return energy;
}

// The onset near a moment (seconds): the first frame within 25 ms of it whose
// energy rises above four times the median of the 30 ms that end 10 ms
// before it (and above a floor); -1 when none.
double Onset(const std::vector<double>& energy, double at) {
    const auto frame = [](double seconds) { return int64_t(seconds * 2000.0); };
    const int64_t from = frame(at - 0.025), to = frame(at + 0.025);
    const int64_t baseFrom = frame(at - 0.040), baseTo = frame(at - 0.010);
    if (baseFrom < 0 || to >= int64_t(energy.size())) return -1;
    std::vector<double> base(energy.begin() + baseFrom, energy.begin() + baseTo);
    std::nth_element(base.begin(), base.begin() + base.size() / 2, base.end());
    const double threshold = std::max(4.0 * base[base.size() / 2], 2000.0);
    for (int64_t f = from; f <= to; ++f)
        if (energy[size_t(f)] > threshold) return double(f) / 2000.0;
    return -1;
}

struct OnsetStore : ScoreFixture {
    void TestBody() override {}
};

void MinuetOnsets(benchmark::State& state) {
    static OnsetStore store;
    static bool setUp = false;
    if (!setUp) {
        store.SetUp();
        TestApplication();
        setUp = true;
    }
    if (SynthOutput::SoundFontPath().empty()) return state.SkipWithError("no General MIDI SoundFont");
    std::unique_ptr<ClickWindowTest::Window> window;
    Document* document = LoadExampleMinuet(window);
    if (!document) return state.SkipWithError("the minuet did not load");
    ApplyAllPreferences(document);
    SetPrefMetronomeOn(0);
    const std::vector<Measure*> measures = DocumentMeasures(document);
    MemoryManager::Instance()->BeginEdit();
    MeasureTimeElementRel::AcquireTempo(measures.front(), 1, 0)->SetTempo(int16_t(state.range(0)));
    MemoryManager::Instance()->EndEdit();
    const double quarter = 60.0 / double(state.range(0));
    const double seconds = double(measures.size()) * 3 * quarter + 1.5;

    std::vector<double> errors, firstErrors, lastErrors;
    int missed = 0;
    for (auto _ : state) {
        StampingPort port;
        ZunaPlay player;
        ZunaClock dealer(&player);
        int64_t originNs = 0;
        {
            WinClock clock(ZunaPlay::kResolution, 1, &dealer);
            player.Prepare(document, &port, &clock, ZunaPlay::kResolution);
            clock.PlayOn();
            clock.Start();
            const int32_t origin = clock.GetTime();
            originNs = MonotonicTime::UnitStart(origin);
            player.Start(origin);
            while (!player.Finished())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            clock.Halt();
        }
        const std::vector<StampedMessage> log = port.Log();
        // The score's times of the note messages, matched in order by message.
        const auto due = playback_lateness::ScoreDueTimes(document, measures.front(), INT32_MAX / 2);
        std::map<playback_lateness::MessageKey, size_t> seen;
        std::vector<std::pair<double, StampedMessage>> played, scored;
        std::vector<double> strikes;
        for (const StampedMessage& m : log) {
            const double playedAt = std::max(0.0, double(m.ns - originNs) / kOnsetNsPerSecond * kOnsetRate);
            played.push_back({playedAt, m});
            double scoreAt = 0.0;
            if (m.kind == 'n') {
                const playback_lateness::MessageKey key{'n', m.device, uint8_t((m.status & 0x0F) + 1),
                                                        int16_t(m.data1), m.data2};
                const auto found = due.find(key);
                size_t& nth = seen[key];
                if (found == due.end() || nth >= found->second.size()) continue;
                const double unit = found->second[nth++];
                scoreAt = unit / MonotonicTime::kUnitsPerSecond * kOnsetRate;
                if (m.data2 != 0) strikes.push_back(unit / MonotonicTime::kUnitsPerSecond);
            }
            scored.push_back({scoreAt, m});
        }
        std::sort(strikes.begin(), strikes.end());
        strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
        const std::string stem = QDir::temp().filePath("minuet-%1").arg(state.range(0)).toStdString();
        const std::vector<double> playedEnergy = Energy(Render(stem + "-played.wav", played, seconds));
        const std::vector<double> scoredEnergy = Energy(Render(stem + "-score.wav", scored, seconds));
        const double measureSeconds = 3 * quarter;
        for (double at : strikes) {
            const double a = Onset(playedEnergy, at), b = Onset(scoredEnergy, at);
            if (a < 0 || b < 0) {
                ++missed;
                continue;
            }
            const double error = (a - b) * 1000.0;
            errors.push_back(error);
            const double inMusic = at - double(ZunaPlay::kLeadIn) / MonotonicTime::kUnitsPerSecond;
            if (inMusic < 8 * measureSeconds) firstErrors.push_back(error);
            if (inMusic >= (double(measures.size()) - 8) * measureSeconds) lastErrors.push_back(error);
        }
    }
    MemoryManager::Instance()->Undo();
    if (errors.empty()) return state.SkipWithError("no onset was found");
    std::vector<double> absolute;
    for (double e : errors)
        absolute.push_back(std::abs(e));
    std::sort(absolute.begin(), absolute.end());
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0.0 : sum / double(v.size());
    };
    state.counters["onsets"] = double(errors.size());
    state.counters["missed"] = double(missed);
    state.counters["abs_median_ms"] = absolute[absolute.size() / 2];
    state.counters["abs_p95_ms"] = absolute[std::min(absolute.size() - 1, absolute.size() * 95 / 100)];
    state.counters["abs_max_ms"] = absolute.back();
    state.counters["drift_ms"] = mean(lastErrors) - mean(firstErrors);
    state.SetLabel("the minuet, whole, at the tempo given");
}
BENCHMARK(MinuetOnsets)->Arg(60)->Arg(88)->Arg(132)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
