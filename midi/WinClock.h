#pragma once

#include "midi/SoundClock.h"
#include "platform/mm/MillisecondTimer.h"

#include <atomic>

class ClockDealer;

// The clock on the platform's 1 ms timer thread. Each tick stores the clock
// time, then ticks the playback dealer while the play flag is raised and the
// input dealer while the record flag is raised. The flags, the time and the
// dealers are shared with other threads as atomics. Halt (and the destructor)
// stop the thread and wait for it: afterwards no tick runs, so the dealers and
// whatever they use may go.
class WinClock : public SoundClock {
public:
    WinClock(int32_t resolution, int32_t second, ClockDealer* playDealer, ClockDealer* inputDealer = nullptr);
    ~WinClock() override;

    int32_t Start() override;
    void PlayOn() override { _play = true; }
    void RecordOn() override { _record = true; }
    void PlayOff() override { _play = false; }
    void RecordOff() override { _record = false; }
    int32_t GetTime() const override { return _time.load(std::memory_order_acquire); }

    // Stops the timer thread and waits until its last tick has returned (main thread).
    void Halt();
    int32_t Resolution() const { return _resolution; }
    // The timer thread asked for real-time priority and the system refused it
    // (false until the thread has asked).
    bool RealTimeRefused() const { return _timer.GetPriority() == MillisecondTimer::Priority::Refused; }
    bool RealTimeGranted() const { return _timer.GetPriority() == MillisecondTimer::Priority::RealTime; }

private:
    void TimerCallback();

    int32_t _resolution;
    int32_t _second;
    std::atomic<ClockDealer*> _playDealer;
    std::atomic<ClockDealer*> _inputDealer;
    std::atomic<int32_t> _time{0};
    std::atomic<bool> _play{false};
    std::atomic<bool> _record{false};
    MillisecondTimer _timer;
};
