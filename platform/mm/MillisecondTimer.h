#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// A periodic timer of about 1 ms on a thread of its own: the thread sleeps to
// absolute deadlines on the monotonic clock (so that late wake-ups do not add
// up) and calls the callback once per period until Stop. The deadlines lie on
// a grid: a number of ticks a second counted from an origin, so that a caller
// whose time runs in coarser units can have a tick fall right at the start of
// each unit. Stop joins the thread: once it returns, no callback runs or will
// run, and what the callback uses may be destroyed. A thread that falls more
// than a few periods behind skips ahead instead of calling in a burst.
class MillisecondTimer {
public:
    using Callback = std::function<void()>;

    MillisecondTimer() = default;
    MillisecondTimer(const MillisecondTimer&) = delete;
    MillisecondTimer& operator=(const MillisecondTimer&) = delete;
    ~MillisecondTimer() { Stop(); }

    // The deadlines: origin + k / ticksPerSecond seconds (monotonic nanoseconds).
    struct Grid {
        int64_t origin = 0;
        int64_t ticksPerSecond = 1000;
    };
    // Starts calling back at the grid's next deadline from now, then at every
    // one after it; a running timer keeps running.
    void Start(Callback callback, Grid grid);
    // Every millisecond from now.
    void Start(Callback callback);
    // Stops and joins; safe to call more than once, never from the callback.
    void Stop();
    bool Running() const { return _thread.joinable(); }

    // What the system answered when the thread asked for real-time priority.
    enum class Priority { Unknown, RealTime, Refused };
    Priority GetPriority() const { return _priority.load(std::memory_order_acquire); }

private:
    void Run();

    Callback _callback;
    Grid _grid;
    std::atomic<bool> _stop{false};
    std::atomic<Priority> _priority{Priority::Unknown};
    std::thread _thread;
};
