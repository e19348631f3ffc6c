#pragma once

#include <cstdint>

// The playback clock's time: units of 1/240 second counted on the monotonic
// clock from the program's start, so that 240 units (one quarter at a tempo
// factor of 1.0) last exactly one second and the count never depends on the
// time since boot.
class MonotonicTime {
public:
    static constexpr int64_t kUnitsPerSecond = 240;

    // Units since the program started.
    static int32_t Units();
    // The units at a moment of the monotonic clock, in nanoseconds.
    static int32_t UnitsAt(int64_t nanoseconds);
    // Nanoseconds on the monotonic clock (the timer's absolute deadlines).
    static int64_t Nanoseconds();
    // The moment, on the monotonic clock in nanoseconds, at which a unit begins.
    static int64_t UnitStart(int32_t units);
};
