#pragma once

// What the playback tests share to show that nothing comes after a stop: a
// clock of the player's kind (a millisecond timer on a thread of its own) run
// until it has ticked a number of times. A stopped playback whose clock still
// ran would have ticked as often meanwhile; the wait ends on the count, not
// after a fixed time, and fails at a deadline.
#include "platform/mm/MillisecondTimer.h"
#include "support/HangBound.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// True once a new millisecond timer has called back `ticks` times; false
// when the deadline came first.
inline bool WaitForClockTicks(int ticks, std::chrono::seconds deadline = kHangBound) {
    std::mutex lock;
    std::condition_variable ticked;
    int count = 0;
    MillisecondTimer timer;
    timer.Start([&] {
        std::lock_guard<std::mutex> guard(lock);
        ++count;
        ticked.notify_all();
    });
    bool reached = false;
    {
        std::unique_lock<std::mutex> guard(lock);
        reached = ticked.wait_for(guard, deadline, [&] { return count >= ticks; });
    }
    timer.Stop();
    return reached;
}
