#pragma once

#include <atomic>
#include <functional>
#include <thread>

// A periodic 1 ms timer on a thread of its own: the thread sleeps to absolute
// deadlines on the monotonic clock (so that late wake-ups do not add up) and
// calls the callback once per period until Stop. Stop joins the thread: once
// it returns, no callback runs or will run, and what the callback uses may be
// destroyed. A thread that falls more than a few periods behind skips ahead
// instead of calling in a burst.
class MillisecondTimer {
public:
    using Callback = std::function<void()>;

    MillisecondTimer() = default;
    MillisecondTimer(const MillisecondTimer&) = delete;
    MillisecondTimer& operator=(const MillisecondTimer&) = delete;
    ~MillisecondTimer() { Stop(); }

    // Starts calling back every millisecond from now; a running timer keeps running.
    void Start(Callback callback);
    // Stops and joins; safe to call more than once, never from the callback.
    void Stop();
    bool Running() const { return _thread.joinable(); }

private:
    void Run();

    Callback _callback;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
