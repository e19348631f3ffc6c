#pragma once

#include <atomic>
#include <cstdint>

// The values that the counter bar shows while the score plays: the measure
// and beat being played, the elapsed time in clock units and the tempo in
// force with its beat unit. The player writes them on the clock's thread;
// the counter bar reads them on the main thread when Changed has been raised.
// Each value is an atomic of its own, so a reading may combine values a tick
// apart, never a torn value.
class PlayCounter {
public:
    struct Values {
        int32_t elapsed = 0;
        int32_t measure = 1;
        int32_t beat = 1;
        int32_t tick = 0;
        int32_t tempo = 60;
        int16_t beatUnit = 4;
    };

    static void SetCounter(int32_t measure, int32_t beat, int32_t tick);
    static void SetElapsed(int32_t elapsed);
    static void SetTempo(int32_t bpm, int16_t beatUnit);
    // Elapsed 0, measure 1, beat 1, tempo 60 to the quarter.
    static void Reset();
    static Values Read();
    // Raised by every store; TakeChanged lowers it.
    static bool TakeChanged();

    // Hours, minutes and seconds of an elapsed time in clock units.
    struct Clock {
        int32_t hours;
        int32_t minutes;
        int32_t seconds;
    };
    static Clock ElapsedClock(int32_t elapsed);
};
