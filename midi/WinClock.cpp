#include "midi/WinClock.h"

#include "midi/ClockDealer.h"
#include "platform/mm/MonotonicTime.h"

namespace {
constexpr int64_t kTicksPerUnit = 4;
} // namespace

WinClock::WinClock(int32_t resolution, int32_t second, ClockDealer* playDealer, ClockDealer* inputDealer)
    : _resolution(resolution), _second(second), _playDealer(playDealer), _inputDealer(inputDealer) {}

WinClock::~WinClock() {
    Halt();
}

int32_t WinClock::Start() {
    _time = ClockNow();
    // Four ticks a unit (about one a millisecond), the first of each at the
    // unit's very start: what falls due in a unit is sent as it begins.
    _timer.Start([this] { TimerCallback(); },
                 {MonotonicTime::UnitStart(0), kTicksPerUnit * MonotonicTime::kUnitsPerSecond});
    return 1;
}

void WinClock::Halt() {
    _play = false;
    _timer.Stop();
}

void WinClock::TimerCallback() {
    const int32_t time = ClockNow();
    _time.store(time, std::memory_order_release);
    if (_play.load(std::memory_order_acquire))
        if (ClockDealer* dealer = _playDealer.load()) dealer->Tick(time, ClockNow());
    if (_record.load(std::memory_order_acquire))
        if (ClockDealer* dealer = _inputDealer.load()) dealer->Tick(time, ClockNow());
}
