/*
 * Keeps measure and beat in separate atomics, so a reader that loads the measure first may pair
 * the previous measure with a newer beat.
 */
#include "midi/PlayPosition.h"

std::atomic<Measure*> PlayPosition::gMeasure{nullptr};
std::atomic<int16_t> PlayPosition::gBeatIndex{0};
std::atomic<bool> PlayPosition::gMoved{false};

void PlayPosition::MoveTo(Measure* measure, int16_t beatIndex) {
    if (!measure) return;
    gBeatIndex.store(beatIndex, std::memory_order_release);
    gMeasure.store(measure, std::memory_order_release);
    gMoved = true;
}

void PlayPosition::Clear() {
    gMeasure = nullptr;
    gBeatIndex = 0;
    gMoved = false;
}
