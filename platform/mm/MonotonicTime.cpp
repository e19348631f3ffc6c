/*
 * Converts between monotonic nanoseconds and units counted from a start moment read once at static
 * initialisation; UnitsAt rounds down and UnitStart rounds up, so a unit's start converts back to
 * that same unit.
 */
#include "platform/mm/MonotonicTime.h"

#include <ctime>

namespace {
constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t ReadMonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

const int64_t gProgramStart = ReadMonotonicNanoseconds();
} // namespace

int64_t MonotonicTime::Nanoseconds() {
    return ReadMonotonicNanoseconds();
}

int32_t MonotonicTime::Units() {
    return UnitsAt(ReadMonotonicNanoseconds());
}

int32_t MonotonicTime::UnitsAt(int64_t nanoseconds) {
    return int32_t((nanoseconds - gProgramStart) * kUnitsPerSecond / kNanosecondsPerSecond);
}

// Unit 1 begins 4166667 ns after the start: at 4166666 ns the division in UnitsAt still gives 0.
int64_t MonotonicTime::UnitStart(int32_t units) {
    // The first nanosecond whose count of units reaches `units`.
    return gProgramStart + (int64_t(units) * kNanosecondsPerSecond + kUnitsPerSecond - 1) / kUnitsPerSecond;
}
