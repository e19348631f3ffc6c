// The small parts of playback: the input queue of the port, the beat length
// of a beat unit and the counter's clock.
#include "midi/PlayCounter.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaPlay.h"
#include "platform/mm/SynthOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PortInputQueue, HoldsNineteenMessagesAndDropsTheTwentieth) {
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
    EXPECT_TRUE(port.IsInputEmpty());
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
