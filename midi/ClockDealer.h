#pragma once

#include <cstdint>

// A receiver of the playback clock's ticks: the player, the real-time
// recorder, the MIDI file writer. Tick runs on the clock's thread, never
// re-entered; time is the clock time taken at the start of the tick, now the
// time read again just before the call, both in clock units.
class ClockDealer {
public:
    virtual void Tick(int32_t time, int32_t now) = 0;
    virtual ~ClockDealer() = default;
};
