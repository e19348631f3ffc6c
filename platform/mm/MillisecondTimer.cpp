#include "platform/mm/MillisecondTimer.h"

#include "platform/mm/MonotonicTime.h"

#include <pthread.h>
#include <sched.h>

#include <ctime>

namespace {
constexpr int64_t kTimerNsPerSecond = 1000000000;
// Behind by more than this many periods, the thread starts counting again from now.
constexpr int64_t kLargestLagPeriods = 8;

// The k-th deadline of the grid, rounded up to the nanosecond.
int64_t GridDeadline(const MillisecondTimer::Grid& grid, int64_t k) {
    return grid.origin + (k * kTimerNsPerSecond + grid.ticksPerSecond - 1) / grid.ticksPerSecond;
}

// The first k whose deadline is not before the moment.
int64_t GridIndexAfter(const MillisecondTimer::Grid& grid, int64_t ns) {
    if (ns <= grid.origin) return 0;
    return ((ns - grid.origin) * grid.ticksPerSecond + kTimerNsPerSecond - 1) / kTimerNsPerSecond;
}

// The lowest real-time priority, where the system grants it: a busy machine
// then wakes the thread at its deadlines instead of after other work. The
// thread sleeps between short ticks, so it cannot starve anything. Refused
// (an ordinary user without the right), the thread keeps its normal priority.
// True when granted.
bool RaiseTimerPriority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

timespec TimerDeadline(int64_t ns) {
    timespec at{};
    at.tv_sec = time_t(ns / kTimerNsPerSecond);
    at.tv_nsec = long(ns % kTimerNsPerSecond);
    return at;
}
} // namespace

void MillisecondTimer::Start(Callback callback) {
    Start(std::move(callback), Grid{});
}

void MillisecondTimer::Start(Callback callback, Grid grid) {
    if (_thread.joinable()) return;
    _callback = std::move(callback);
    if (grid.ticksPerSecond <= 0) grid.ticksPerSecond = Grid{}.ticksPerSecond;
    if (grid.origin == 0) grid.origin = MonotonicTime::Nanoseconds();
    _grid = grid;
    _stop = false;
    _priority = Priority::Unknown;
    _thread = std::thread([this] { Run(); });
}

void MillisecondTimer::Stop() {
    if (!_thread.joinable()) return;
    _stop = true;
    _thread.join();
}

void MillisecondTimer::Run() {
    _priority.store(RaiseTimerPriority() ? Priority::RealTime : Priority::Refused, std::memory_order_release);
    const int64_t periodNs = kTimerNsPerSecond / _grid.ticksPerSecond;
    int64_t k = GridIndexAfter(_grid, MonotonicTime::Nanoseconds()) + 1;
    while (!_stop.load(std::memory_order_acquire)) {
        const int64_t deadline = GridDeadline(_grid, k++);
        const timespec at = TimerDeadline(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
            // Interrupted by a signal: sleep again to the same deadline.
        }
        if (_stop.load(std::memory_order_acquire)) break;
        _callback();
        const int64_t now = MonotonicTime::Nanoseconds();
        if (now - deadline > kLargestLagPeriods * periodNs) k = GridIndexAfter(_grid, now);
    }
}
