#pragma once

// Playback of a score on the real clock thread through a port that records
// what it is sent and when. Each note message (and each metronome click) is
// given the time the score gives it, worked out from the score alone: the
// measures' beats at the tempo in force, each event at its mark's beat and
// fraction. A message's lateness is the moment it was sent less that time,
// so that a drift of the player against the score shows as lateness that
// grows. Also measured: the processor time of the clock thread per second of
// music, and whether the thread got the real-time priority it asked for.
#include "edit/structure/MeasureNumbering.h"
#include "midi/ClockDealer.h"
#include "midi/MIDIUtility.h"
#include "midi/WinClock.h"
#include "midi/ZunaPlay.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/staves/DocStaffVoiceSlot.h"
#include "platform/mm/MonotonicTime.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

namespace playback_lateness {

// One message a port was sent: what it was, and the clock unit (hand-ticked
// run) or the monotonic nanosecond (clock thread) at which it came.
struct Sent {
    int64_t at;
    char kind; // 'n' note, 'v' volume, 'p' program
    int16_t device;
    uint8_t channel;
    int16_t first;
    uint8_t second;
    std::tuple<char, int16_t, uint8_t, int16_t, uint8_t> Key() const {
        return {kind, device, channel, first, second};
    }
};

// Records every message without allocating on the sending thread: the log
// is reserved beforehand and messages past its capacity are counted, not kept.
class TimedPort : public SoundPort {
public:
    explicit TimedPort(size_t capacity) { _log.reserve(capacity); }
    // Stamp with this unit instead of the monotonic clock (hand-ticked run).
    void StampWithUnit(const int32_t* unit) { _unit = unit; }

    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        Add('n', device, channel, key, velocity);
    }
    void SetVolume(int16_t device, uint8_t channel, int16_t volume) override {
        Add('v', device, channel, volume, 0);
    }
    void SetProgram(int16_t device, uint8_t channel, uint8_t program) override {
        Add('p', device, channel, program, 0);
    }

    const std::vector<Sent>& Log() const { return _log; }
    size_t Dropped() const { return _dropped; }
    void Clear() {
        _log.clear();
        _dropped = 0;
    }

private:
    void Add(char kind, int16_t device, uint8_t channel, int16_t first, uint8_t second) {
        const int64_t at = _unit ? *_unit : MonotonicTime::Nanoseconds();
        if (_log.size() == _log.capacity()) {
            ++_dropped;
            return;
        }
        _log.push_back({at, kind, device, channel, first, second});
    }

    const int32_t* _unit = nullptr;
    std::vector<Sent> _log;
    size_t _dropped = 0;
};

// Hands the ticks on, and names the processor-time clock of the thread they
// come on at the first one.
class CpuNamingDealer : public ClockDealer {
public:
    explicit CpuNamingDealer(ClockDealer& inner) : _inner(inner) {}
    void Tick(int32_t time, int32_t now) override {
        if (!_named.load(std::memory_order_acquire)) {
            clockid_t id;
            if (pthread_getcpuclockid(pthread_self(), &id) == 0) _id = id;
            _named.store(true, std::memory_order_release);
        }
        _ticks.fetch_add(1, std::memory_order_relaxed);
        _inner.Tick(time, now);
    }
    bool Named() const { return _named.load(std::memory_order_acquire); }
    // Processor time of the ticking thread so far, nanoseconds (-1 unknown).
    int64_t CpuNanoseconds() const {
        timespec spent{};
        if (!Named() || clock_gettime(_id, &spent) != 0) return -1;
        return int64_t(spent.tv_sec) * 1000000000 + spent.tv_nsec;
    }
    int64_t Ticks() const { return _ticks.load(); }

private:
    ClockDealer& _inner;
    std::atomic<bool> _named{false};
    clockid_t _id{};
    std::atomic<int64_t> _ticks{0};
};

struct Result {
    size_t messages = 0;
    size_t unmatched = 0;
    double medianMs = 0, p99Ms = 0, maxMs = 0;
    double medianAbsMs = 0;
    // Mean lateness over the last ten seconds less that over the first ten.
    double driftMs = 0;
    double cpuMsPerSecond = 0;
    double ticksPerSecond = 0;
    double startMs = 0; // the player's start on the main thread (its walk of the measures)
    bool realTime = false;
};

using MessageKey = std::tuple<char, int16_t, uint8_t, int16_t, uint8_t>;

// The clock units after the start at which the score puts each note message
// from `startMeasure` on, for `units` units: every measure lasts its beats at
// the tempo in force (a tempo element at a measure's first beat), an event
// falls at its mark's beat and fraction of the measure's beat unit, the music
// begins after the player's lead-in; with the metronome on, a click on every
// beat and its release 8 units later. Keys, velocities and channels as the
// staff's voice slot sends them.
inline std::map<MessageKey, std::vector<double>> ScoreDueTimes(Document* document, Measure* startMeasure,
                                                               int32_t units) {
    std::map<MessageKey, std::vector<double>> due;
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto from = std::find(measures.begin(), measures.end(), startMeasure);
    if (from == measures.end()) from = measures.begin();
    double factor = 1.0;
    for (auto it = measures.begin(); it != from; ++it)
        for (TimeElement* element : Children<MeasureTimeElementRel>(*it))
            if (auto* tempo = dynamic_cast<Tempo*>(element)) factor = ZunaPlay::TempoFactor(tempo);
    const bool clicks = GetPrefMetronomeOn() != 0 && GetPrefMetronomePort() != -10;
    const int16_t clickPort = GetPrefMetronomePort();
    const auto clickChannel = uint8_t(GetPrefMetronomeChannel());
    double start = ZunaPlay::kLeadIn;
    for (auto it = from; it != measures.end() && start < units; ++it) {
        Measure* measure = *it;
        for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
            if (auto* tempo = dynamic_cast<Tempo*>(element)) factor = ZunaPlay::TempoFactor(tempo);
        const double beat = 4.0 * ZunaPlay::kResolution / ReducedBeatUnit(measure) * factor;
        for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
            auto* mark = dynamic_cast<MarkUp*>(element);
            if (!mark) continue;
            const double at = start + (mark->GetBeat() - 1 + mark->GetClock() / 32000.0) * beat;
            for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark)) {
                const DocStaffVoiceSlot* slot = event->GetVoiceSlot();
                const auto* on = dynamic_cast<NoteOn*>(event);
                const int velocity = on ? std::clamp(slot->_volume * on->GetVelocity() / 127, 0, 127) : 0;
                due[{'n', slot->_port, uint8_t(slot->_channel),
                     int16_t(event->GetPitch() + slot->_transposition), uint8_t(velocity)}]
                    .push_back(at);
            }
        }
        for (int b = 0; clicks && b < measure->GetBeats(); ++b) {
            const auto key = int16_t(b == 0 ? GetPrefBarNote() : GetPrefBeatNote());
            const auto velocity = uint8_t(b == 0 ? GetPrefBarVelocity() : GetPrefBeatVelocity());
            const int32_t length = (b == 0 ? GetPrefBarDuration() : GetPrefBeatDuration()) * 240 / 60;
            due[{'n', clickPort, clickChannel, key, velocity}].push_back(start + b * beat);
            due[{'n', clickPort, clickChannel, key, 0}].push_back(start + b * beat + length);
        }
        start += measure->GetBeats() * beat;
    }
    for (auto& [key, times] : due)
        std::sort(times.begin(), times.end());
    return due;
}

// Plays `document` from `startMeasure` for `seconds` of music on the clock thread.
inline Result Play(Document* document, Measure* startMeasure, int seconds) {
    constexpr size_t kCapacity = 1 << 16;
    constexpr int32_t kUnitsPerSecond = int32_t(MonotonicTime::kUnitsPerSecond);
    const int32_t units = seconds * kUnitsPerSecond + ZunaPlay::kLeadIn;
    const std::map<MessageKey, std::vector<double>> dueUnits = ScoreDueTimes(document, startMeasure, units);

    // When each message was sent: the player on the clock thread, as the play task runs it.
    Result result;
    TimedPort sent(kCapacity);
    ZunaPlay player;
    ZunaClock playerDealer(&player);
    CpuNamingDealer dealer(playerDealer);
    int64_t cpuStart = 0, wallStart = 0, cpuEnd = 0, wallEnd = 0;
    int32_t origin = 0;
    {
        WinClock clock(ZunaPlay::kResolution, 1, &dealer);
        player.Prepare(document, &sent, &clock, ZunaPlay::kResolution);
        sent.Clear();
        clock.PlayOn();
        clock.Start();
        origin = clock.GetTime();
        const auto startBegin = std::chrono::steady_clock::now();
        player.Start(origin, startMeasure);
        result.startMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startBegin).count();
        while (!dealer.Named())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cpuStart = dealer.CpuNanoseconds();
        wallStart = MonotonicTime::Nanoseconds();
        const int64_t ticksStart = dealer.Ticks();
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
        cpuEnd = dealer.CpuNanoseconds();
        wallEnd = MonotonicTime::Nanoseconds();
        result.ticksPerSecond = double(dealer.Ticks() - ticksStart) * 1e9 / double(wallEnd - wallStart);
        result.realTime = clock.RealTimeGranted();
        clock.Halt();
    }
    const double musicSeconds = double(wallEnd - wallStart) / 1e9;
    result.cpuMsPerSecond = double(cpuEnd - cpuStart) / 1e6 / musicSeconds;

    constexpr double kNsPerUnit = 1e9 / kUnitsPerSecond;
    const int64_t originNs = MonotonicTime::UnitStart(origin);
    std::map<MessageKey, size_t> seen;
    std::vector<double> lateness;
    std::vector<double> absolute;
    double firstSum = 0, lastSum = 0;
    int firstCount = 0, lastCount = 0;
    for (const Sent& message : sent.Log()) {
        if (message.kind != 'n') continue; // programs and volumes have no time in the score
        const auto found = dueUnits.find(message.Key());
        size_t& nth = seen[message.Key()];
        if (found == dueUnits.end() || nth >= found->second.size()) {
            ++result.unmatched;
            continue;
        }
        const double dueUnit = found->second[nth++];
        const double late = (double(message.at - originNs) - dueUnit * kNsPerUnit) / 1e6;
        lateness.push_back(late);
        absolute.push_back(std::abs(late));
        if (dueUnit < 10 * kUnitsPerSecond + ZunaPlay::kLeadIn) {
            firstSum += late;
            ++firstCount;
        } else if (dueUnit > units - 10 * kUnitsPerSecond) {
            lastSum += late;
            ++lastCount;
        }
    }
    result.messages = lateness.size();
    if (firstCount && lastCount) result.driftMs = lastSum / lastCount - firstSum / firstCount;
    if (!lateness.empty()) {
        std::sort(lateness.begin(), lateness.end());
        std::sort(absolute.begin(), absolute.end());
        const size_t n = lateness.size();
        result.medianMs = lateness[n / 2];
        result.medianAbsMs = absolute[n / 2];
        result.p99Ms = lateness[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)];
        result.maxMs = lateness.back();
    }
    return result;
}

} // namespace playback_lateness
