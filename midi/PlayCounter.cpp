/*
 * Holds the play position, elapsed time and tempo in atomics, so that one thread can set them
 * while another shows them. Each setter stores its values first and raises the changed flag last:
 * a reader that calls TakeChanged and then Read gets values at least as new as the flag.
 */
#include "midi/PlayCounter.h"

namespace {
constexpr int32_t kCounterUnitsPerSecond = 240;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kPlayCounterSecondsPerMinute = 60;
constexpr int32_t kDefaultCounterTempo = 60;
constexpr int16_t kPlayCounterQuarterUnit = 4;

std::atomic<int32_t> gElapsed{0};
std::atomic<int32_t> gMeasure{1};
std::atomic<int32_t> gBeat{1};
std::atomic<int32_t> gTick{0};
std::atomic<int32_t> gTempoInPlayCounter{kDefaultCounterTempo};
std::atomic<int16_t> gBeatUnit{kPlayCounterQuarterUnit};
std::atomic<bool> gCounterDirty{false};
} // namespace

void PlayCounter::SetCounter(int32_t measure, int32_t beat, int32_t tick) {
    gMeasure = measure;
    gBeat = beat;
    gTick = tick;
    gCounterDirty = true;
}

void PlayCounter::SetElapsed(int32_t elapsed) {
    gElapsed = elapsed;
    gCounterDirty = true;
}

void PlayCounter::SetTempo(int32_t bpm, int16_t beatUnit) {
    gTempoInPlayCounter = bpm;
    gBeatUnit = beatUnit;
    gCounterDirty = true;
}

void PlayCounter::Reset() {
    SetElapsed(0);
    SetCounter(1, 1, 0);
    SetTempo(kDefaultCounterTempo, kPlayCounterQuarterUnit);
}

PlayCounter::Values PlayCounter::Read() {
    return {gElapsed, gMeasure, gBeat, gTick, gTempoInPlayCounter, gBeatUnit};
}

bool PlayCounter::TakeChanged() {
    // Reading and clearing are one step, so a change made at the same moment is reported now or at
    // the next call, not lost.
    return gCounterDirty.exchange(false);
}

PlayCounter::Clock PlayCounter::ElapsedClock(int32_t elapsed) {
    // With 240 units to the second, 900000 units are 3750 seconds, shown as 1 hour, 2 minutes and
    // 30 seconds. Parts of a second are dropped, and a negative time reads as zero.
    const int32_t seconds = elapsed < 0 ? 0 : elapsed / kCounterUnitsPerSecond;
    return {seconds / kSecondsPerHour,
            (seconds / kPlayCounterSecondsPerMinute) % kPlayCounterSecondsPerMinute,
            seconds % kPlayCounterSecondsPerMinute};
}
