#include "platform/mm/MillisecondTimer.h"

#include "platform/mm/MonotonicTime.h"

#include <ctime>

namespace {
constexpr int64_t kTimerPeriodNs = 1000000;
constexpr int64_t kTimerNsPerSecond = 1000000000;
// Behind by more than this, the thread starts counting again from now.
constexpr int64_t kLargestLagNs = 8 * kTimerPeriodNs;

timespec TimerDeadline(int64_t ns) {
    timespec at{};
    at.tv_sec = time_t(ns / kTimerNsPerSecond);
    at.tv_nsec = long(ns % kTimerNsPerSecond);
    return at;
}
} // namespace

void MillisecondTimer::Start(Callback callback) {
    if (_thread.joinable()) return;
    _callback = std::move(callback);
    _stop = false;
    _thread = std::thread([this] { Run(); });
}

void MillisecondTimer::Stop() {
    if (!_thread.joinable()) return;
    _stop = true;
    _thread.join();
}

void MillisecondTimer::Run() {
    int64_t deadline = MonotonicTime::Nanoseconds();
    while (!_stop.load(std::memory_order_acquire)) {
        deadline += kTimerPeriodNs;
        const timespec at = TimerDeadline(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
            // Interrupted by a signal: sleep again to the same deadline.
        }
        if (_stop.load(std::memory_order_acquire)) break;
        _callback();
        const int64_t now = MonotonicTime::Nanoseconds();
        if (now - deadline > kLargestLagNs) deadline = now;
    }
}
