#pragma once

// Playback of a score through a port that records what it is sent, timed:
// once ticked by hand, clock unit after clock unit, which gives the unit at
// which each message is due; once on the real clock thread, which gives the
// moment each message was sent. A message's lateness is the moment it was
// sent less the start of the unit it was due in. Also measured: the
// processor time of the clock thread per second of music.
#include "midi/ClockDealer.h"
#include "midi/WinClock.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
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
    double cpuMsPerSecond = 0;
    double ticksPerSecond = 0;
    double startMs = 0; // the player's start on the main thread (its walk of the measures)
};

// Plays `document` from `startMeasure` for `seconds` of music both ways.
inline Result Play(Document* document, Measure* startMeasure, int seconds) {
    constexpr size_t kCapacity = 1 << 16;
    constexpr int32_t kUnitsPerSecond = int32_t(MonotonicTime::kUnitsPerSecond);
    const int32_t units = seconds * kUnitsPerSecond + ZunaPlay::kLeadIn;

    // When each message is due: the player ticked once per unit from 0.
    TimedPort due(kCapacity);
    int32_t unit = 0;
    due.StampWithUnit(&unit);
    {
        ZunaPlay hand;
        hand.Prepare(document, &due, nullptr, ZunaPlay::kResolution);
        due.Clear(); // the programs and volumes of the preparation are not timed
        hand.Start(0, startMeasure);
        for (unit = 1; unit <= units && !hand.Finished(); ++unit)
            hand.Tick(unit);
    }
    std::map<std::tuple<char, int16_t, uint8_t, int16_t, uint8_t>, std::vector<int64_t>> dueUnits;
    for (const Sent& message : due.Log())
        dueUnits[message.Key()].push_back(message.at);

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
        clock.Halt();
    }
    const double musicSeconds = double(wallEnd - wallStart) / 1e9;
    result.cpuMsPerSecond = double(cpuEnd - cpuStart) / 1e6 / musicSeconds;

    std::map<std::tuple<char, int16_t, uint8_t, int16_t, uint8_t>, size_t> seen;
    std::vector<double> lateness;
    for (const Sent& message : sent.Log()) {
        const auto found = dueUnits.find(message.Key());
        size_t& nth = seen[message.Key()];
        if (found == dueUnits.end() || nth >= found->second.size()) {
            ++result.unmatched;
            continue;
        }
        const int64_t dueAt = MonotonicTime::UnitStart(origin + int32_t(found->second[nth++]));
        lateness.push_back(double(message.at - dueAt) / 1e6);
    }
    result.messages = lateness.size();
    if (!lateness.empty()) {
        std::sort(lateness.begin(), lateness.end());
        const size_t n = lateness.size();
        result.medianMs = lateness[n / 2];
        result.p99Ms = lateness[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)];
        result.maxMs = lateness.back();
    }
    return result;
}

} // namespace playback_lateness
