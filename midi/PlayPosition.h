#pragma once

#include <atomic>
#include <cstdint>

class Measure;

// Where the play cursor should stand: the measure and the beat index (0 for
// the first beat) that the player reached. The player stores them on the
// clock's thread and raises Moved; the play cursor reads them on the main
// thread, which alone draws, scrolls and turns pages.
class PlayPosition {
public:
    static void MoveTo(Measure* measure, int16_t beatIndex);
    static Measure* GetMeasure() { return gMeasure.load(std::memory_order_acquire); }
    static int16_t GetBeatIndex() { return gBeatIndex.load(std::memory_order_acquire); }
    // Raised by MoveTo; TakeMoved lowers it.
    static bool TakeMoved() { return gMoved.exchange(false); }
    // No position (playback over).
    static void Clear();

private:
    static std::atomic<Measure*> gMeasure;
    static std::atomic<int16_t> gBeatIndex;
    static std::atomic<bool> gMoved;
};
