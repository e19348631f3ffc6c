// Step entry at the edges of a measure and of the record range, through the
// started program as the musician enters notes: the value chosen on the
// view's keys, the keys played on a keyboard that reaches the program
// through the input thread. A value that would reach past a range ending
// inside a measure ends with the range, so that the music kept after the
// range stays where it was; and values that fill a measure exactly fill it,
// 128ths included, so that the next note goes into the next measure.
#include "RecordingShell.h"

#include "midi/TimelineCheck.h"
#include "midi/WrittenVoice.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace recording_shell;

// Where a key sounds: the measure, beat and clock (32000 a beat) of its note-on.
struct Struck {
    int measure = 0;
    int beat = 0;
    int clock = 0;
    bool operator==(const Struck&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Struck& struck) {
    return out << "measure " << struck.measure << " beat " << struck.beat << " clock " << struck.clock;
}

class StepEntryEdgesTest : public RecordingShell {
protected:
    // Step entry into the minuet's staff (0 the treble) over the range.
    void StartStepEntry(int staff, int startMeasure, int startBeat, int endMeasure, int endBeat) {
        ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"),
                                  QStringLiteral("score.zun"), staff));
        TypeRange(startMeasure, startBeat, endMeasure, endBeat);
        SetPrefStepRecording(kStepMode);
        PressRecord();
        ASSERT_TRUE(RecordCommands::Running());
    }
    // The note-ons of the key on the staff (1 the treble), in score order.
    std::vector<Struck> Where(int key, int staff) const {
        std::vector<Struck> found;
        for (const std::string& line : TimelineCheck::Dump(document)) {
            Struck struck;
            int pitch = 0, velocity = 0, onStaff = 0;
            char kind[4] = {};
            if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s key %d velocity %d staff %d",
                            &struck.measure, &struck.beat, &struck.clock, kind, &pitch, &velocity,
                            &onStaff) == 7 &&
                std::string(kind) == "on" && pitch == key && onStaff == staff)
                found.push_back(struck);
        }
        return found;
    }
};

} // namespace

// The bass of the minuet's measure 1 is a half chord and A3 (57) on beat 3;
// the range is its first two beats. A quarter, then a half: the half ends
// with the range as a quarter, and A3 stays on beat 3 of the 3/4 measure.
TEST_F(StepEntryEdgesTest, ALastValuePastARangeEndingInsideAMeasureEndsWithTheRange) {
    constexpr int kBass = 1;
    constexpr int kA3 = 57;
    StartStepEntry(kBass, 1, 1, 1, 2);
    Type('3');
    ASSERT_TRUE(Play({43}));
    Type('2');
    ASSERT_TRUE(Play({45}));
    std::string written;
    std::vector<Struck> kept;
    End(Ending::Stop, [&] {
        written = WrittenVoice(document, ArmedStaff(kBass));
        kept = Where(kA3, kBass + 1);
    });
    EXPECT_EQ(written.substr(0, written.find(" |")), " 43/4 45/4 57/4");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), (Struck{1, 3, 0})) << "A3 where it was";
    EXPECT_EQ(Fault(), nullptr);
}

// A half, an eighth, a sixteenth, a thirty-second, a sixty-fourth and two
// 128ths fill the 3/4 measure exactly: the quarter after them is the first
// note of measure 2.
TEST_F(StepEntryEdgesTest, ValuesThatFillAMeasureExactlyMoveEntryToTheNextOne) {
    StartStepEntry(0, 1, 1, 2, 3);
    const std::vector<std::pair<char, int>> entered = {{'2', 60}, {'4', 62}, {'5', 64}, {'6', 65},
                                                       {'7', 67}, {'8', 69}, {'8', 71}, {'3', 72}};
    for (const auto& [value, key] : entered) {
        Type(value);
        ASSERT_TRUE(Play({uint8_t(key)}));
    }
    std::vector<Struck> last;
    std::string written;
    End(Ending::Stop, [&] {
        last = Where(72, 1);
        written = WrittenVoice(document, ArmedStaff(0));
    });
    ASSERT_FALSE(last.empty()) << written;
    EXPECT_EQ(last.front(), (Struck{2, 1, 0})) << written;
    EXPECT_EQ(Fault(), nullptr);
}
