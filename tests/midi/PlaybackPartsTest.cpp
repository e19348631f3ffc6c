// The small parts of playback: the input queue of the port, the bounds of
// what the port sends and its silence, the beat length of a beat unit, the
// clock's unit and the counter's clock.
#include "WavSound.h"
#include "midi/ClockDealer.h"
#include "midi/PlayCounter.h"
#include "midi/SoundClock.h"
#include "midi/WinClock.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaPlay.h"
#include "platform/mm/MonotonicTime.h"
#include "platform/mm/SynthOutput.h"
#include "support/HangBound.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

TEST(PortInputQueue, HoldsOneMessageLessThanItsSizeAndMarksWhatFollowsADrop) {
    QTemporaryDir folder;
    std::unique_ptr<SynthOutput> synth =
        SynthOutput::ToFile((folder.path() + "/q.wav").toStdString(), 24000, 100);
    WinMidiPort port(*synth);
    PortInputEntry entry;
    EXPECT_TRUE(port.IsInputEmpty());
    EXPECT_TRUE(port.getNextElement(entry));
    for (int i = 0; i < WinMidiPort::kQueueSize - 1; ++i) {
        const uint8_t message[3] = {0x90, uint8_t(60 + i), 100};
        EXPECT_FALSE(port.PushInput(message, i)) << i;
    }
    const uint8_t last[3] = {0x80, 1, 2};
    EXPECT_TRUE(port.PushInput(last, 99)) << "full";
    ASSERT_FALSE(port.getNextElement(entry));
    EXPECT_EQ(entry.data1, 60);
    EXPECT_EQ(entry.time, 0);
    EXPECT_FALSE(port.PushInput(last, 99)) << "room again after one pop";
    for (int i = 1; i < WinMidiPort::kQueueSize - 1; ++i)
        ASSERT_FALSE(port.getNextElement(entry));
    ASSERT_FALSE(port.getNextElement(entry));
    EXPECT_EQ(entry.status, 0x80);
    EXPECT_EQ(entry.time, 99);
    EXPECT_TRUE(entry.afterDrop) << "the message that came after the dropped one";
    EXPECT_TRUE(port.IsInputEmpty());
    EXPECT_FALSE(port.TakeDropsAfterLast()) << "the drop was told with the entry";
    // A drop that no message follows is told once the queue is empty.
    for (int i = 0; i < WinMidiPort::kQueueSize; ++i)
        port.PushInput(last, i);
    while (!port.getNextElement(entry))
        EXPECT_FALSE(entry.afterDrop);
    EXPECT_TRUE(port.TakeDropsAfterLast());
    EXPECT_FALSE(port.TakeDropsAfterLast());
}

TEST(PlayerTiming, BeatLengthsOfPowerOfTwoUnits) {
    struct Beat {
        int32_t unit;
        double length;
    };
    for (const Beat& b : {Beat{4, 240.0}, Beat{8, 120.0}, Beat{2, 480.0}, Beat{1, 960.0}, Beat{16, 60.0}}) {
        int32_t carry = 0;
        EXPECT_DOUBLE_EQ(ZunaPlay::BeatLength(ZunaPlay::kResolution, b.unit, carry), b.length) << b.unit;
        EXPECT_EQ(carry, 0);
    }
}

TEST(PlayCounterClock, ElapsedUnitsReadAsHoursMinutesSeconds) {
    struct Case {
        int32_t units;
        int32_t hours, minutes, seconds;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{239, 0, 0, 0}, Case{240, 0, 0, 1}, Case{240 * 61, 0, 1, 1},
                          Case{3600 * 240, 1, 0, 0}, Case{-5, 0, 0, 0}}) {
        const PlayCounter::Clock clock = PlayCounter::ElapsedClock(c.units);
        EXPECT_EQ(clock.hours, c.hours) << c.units;
        EXPECT_EQ(clock.minutes, c.minutes) << c.units;
        EXPECT_EQ(clock.seconds, c.seconds) << c.units;
    }
}

// Each message goes to the built-in synthesiser rendering into a file, then
// the port is reset as a stop resets it: a message whose channel, key or
// device is out of bounds sounds nothing, a velocity above 127 is held to 127
// (still a note, never a status byte), and after every reset the sound dies
// away: no note hangs.
TEST(PortBounds, OutOfBoundsMessagesSoundNothingAndResetLeavesNoNoteHanging) {
    ASSERT_FALSE(SynthOutput::SoundFontPath().empty()) << "no General MIDI SoundFont installed";
    constexpr int kRate = 24000;
    constexpr int kBlock = 240; // 10 ms
    constexpr int kHeldBlocks = 30;
    constexpr int kTailBlocks = 150;
    constexpr int kQuietBlocks = 20;
    constexpr int kSilent = 64;
    const struct {
        const char* what;
        int16_t device;
        uint8_t channel;
        uint8_t key;
        uint8_t velocity;
        bool sounds;
    } cases[] = {
        {"a note", -1, 1, 60, 100, true},
        {"channel 0", -1, 0, 60, 100, false},
        {"channel 17", -1, 17, 60, 100, false},
        {"key 128", -1, 1, 128, 100, false},
        {"velocity 200, held to 127", -1, 10, 38, 200, true},
        {"a device the machine lacks sounds through the synthesiser", 5, 1, 60, 100, true},
    };
    QTemporaryDir folder;
    const QString path = folder.path() + "/bounds.wav";
    {
        std::unique_ptr<SynthOutput> synth = SynthOutput::ToFile(path.toStdString(), kRate, kBlock);
        WinMidiPort port(*synth);
        for (const auto& c : cases) {
            port.SendNote(c.device, c.channel, c.key, c.velocity);
            for (int i = 0; i < kHeldBlocks; ++i)
                synth->RenderBlock();
            port.Reset();
            for (int i = 0; i < kTailBlocks; ++i)
                synth->RenderBlock();
        }
    }
    const WavSound wav = ReadWav(path);
    ASSERT_EQ(wav.rate, kRate);
    const auto loudest = [&wav](size_t from, size_t to) {
        int peak = 0;
        for (size_t frame = from; frame < std::min(to, wav.Frames()); ++frame)
            peak = std::max(peak, std::abs(wav.Left(frame)));
        return peak;
    };
    size_t at = 0;
    for (const auto& c : cases) {
        const size_t held = at + size_t(kHeldBlocks * kBlock);
        const size_t end = held + size_t(kTailBlocks * kBlock);
        EXPECT_EQ(loudest(at, held) > kSilent, c.sounds) << c.what;
        EXPECT_LE(loudest(end - size_t(kQuietBlocks * kBlock), end), kSilent) << c.what << ": still sounding";
        at = end;
    }
}

// A quarter at a written tempo of 60 lasts one second: the player gives it
// 240 clock units, and the clock counts 240 units a second.
TEST(PlaybackClock, AQuarterAtSixtyLastsOneSecond) {
    int32_t carry = 0;
    EXPECT_DOUBLE_EQ(ZunaPlay::BeatLength(ZunaPlay::kResolution, 4, carry), 240.0);
    // Each reading of the clock between two of the wall clock: a loaded
    // machine may stop the test between any two readings, so the units
    // counted lie between the least and the most wall time the two readings
    // can be apart.
    using Wall = std::chrono::steady_clock;
    const Wall::time_point beforeStart = Wall::now();
    const int32_t unitsStart = SoundClock::ClockNow();
    const Wall::time_point afterStart = Wall::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Wall::time_point beforeEnd = Wall::now();
    const int32_t units = SoundClock::ClockNow() - unitsStart;
    const Wall::time_point afterEnd = Wall::now();
    const auto seconds = [](Wall::duration span) { return std::chrono::duration<double>(span).count(); };
    EXPECT_GE(units, seconds(beforeEnd - afterStart) * 240.0 - 1.5);
    EXPECT_LE(units, seconds(afterEnd - beforeStart) * 240.0 + 1.5);
    EXPECT_EQ(MonotonicTime::UnitStart(unitsStart + 240) - MonotonicTime::UnitStart(unitsStart), 1000000000);
}

namespace {
class PlaybackPartsIdleDealer : public ClockDealer {
public:
    void Tick(int32_t, int32_t) override {}
};
} // namespace

// The clock says whether its thread got the real-time priority it asked for:
// the answer matches what the system gives another thread that asks the same.
TEST(PlaybackClock, SaysWhetherItsThreadGotRealTimePriority) {
    bool granted = false;
    std::thread probe([&] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    });
    probe.join();
    PlaybackPartsIdleDealer dealer;
    WinClock clock(ZunaPlay::kResolution, 1, &dealer);
    EXPECT_FALSE(clock.RealTimeGranted() || clock.RealTimeRefused()) << "nothing asked yet";
    clock.Start();
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (!clock.RealTimeGranted() && !clock.RealTimeRefused() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    clock.Halt();
    EXPECT_EQ(clock.RealTimeGranted(), granted);
    EXPECT_EQ(clock.RealTimeRefused(), !granted);
}
