/*
 * Keeps the latest constructed clock as current and reads time without needing one.
 */
#include "midi/SoundClock.h"

#include "platform/mm/MonotonicTime.h"

SoundClock* SoundClock::gCurrent = nullptr;

SoundClock::SoundClock() {
    gCurrent = this;
}

SoundClock::~SoundClock() {
    // A clock constructed later stays registered when an older one is destroyed.
    if (gCurrent == this) gCurrent = nullptr;
}

int32_t SoundClock::ClockNow() {
    return MonotonicTime::Units();
}
