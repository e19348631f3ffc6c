#pragma once

#include <cstdint>

// The clock of playback and recording: it counts clock units (1/240 second)
// and, while its play flag is raised, ticks its playback dealer about once per
// millisecond; while its record flag is raised it ticks the input dealer too.
// One clock exists at a time; Current names it.
class SoundClock {
public:
    virtual ~SoundClock();
    // Takes the time and starts ticking; returns 1 when the ticks run.
    virtual int32_t Start() = 0;
    virtual void PlayOn() = 0;
    virtual void RecordOn() = 0;
    virtual void PlayOff() = 0;
    virtual void RecordOff() = 0;
    // The time stored by the last tick or by Start.
    virtual int32_t GetTime() const = 0;

    static SoundClock* Current() { return gCurrent; }
    // The present time in clock units.
    static int32_t ClockNow();

protected:
    SoundClock();

private:
    static SoundClock* gCurrent;
};
