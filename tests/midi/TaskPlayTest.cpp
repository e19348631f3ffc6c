// One playback on the real clock thread, stopped while it plays: the stop
// waits for the clock, silences the port last of all, and leaves no clock,
// player or position behind; a new playback builds everything anew.
#include "MinuetPlayback.h"

#include "midi/PlayPosition.h"
#include "midi/SoundClock.h"
#include "midi/TaskPlay.h"
#include "support/ClockTicks.h"
#include "support/HangBound.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The ticks of a millisecond clock that pass after a stop while nothing may be sent.
constexpr int kTaskPlayTestTicksAfterStop = 30;

// What the ports of the playbacks were sent, shared by the ports and the test.
struct SharedLog {
    std::mutex lock;
    std::vector<std::string> lines;
    void Add(std::string line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> Copy() {
        std::lock_guard<std::mutex> guard(lock);
        return lines;
    }
};

class LoggingPort : public SoundPort {
public:
    explicit LoggingPort(std::shared_ptr<SharedLog> log) : _log(std::move(log)) { _log->Add("open"); }
    ~LoggingPort() override { _log->Add("close"); }
    void SendNote(int16_t, uint8_t, uint8_t key, uint8_t velocity) override {
        _log->Add("note " + std::to_string(key) + " " + std::to_string(velocity));
    }
    void Reset() override { _log->Add("reset"); }

private:
    std::shared_ptr<SharedLog> _log;
};

} // namespace

class TaskPlayTest : public MinuetPlayback {
protected:
    void SetUp() override {
        MinuetPlayback::SetUp();
        TaskPlay::SetPortMaker([this] { return std::make_unique<LoggingPort>(log); });
    }
    void TearDown() override {
        TaskPlay::Instance().Stop();
        TaskPlay::SetPortMaker({});
        MinuetPlayback::TearDown();
    }
    // Plays until the first notes have sounded, then stops.
    void PlayAndStop() {
        TaskPlay& task = TaskPlay::Instance();
        task.Prepare(document, window.get());
        task.Start(nullptr);
        ASSERT_TRUE(task.Active());
        const auto limit = std::chrono::steady_clock::now() + kHangBound;
        while (std::chrono::steady_clock::now() < limit) {
            const std::vector<std::string> lines = log->Copy();
            if (std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("note", 0) == 0; }) >= 4)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        task.Stop();
    }

    std::shared_ptr<SharedLog> log = std::make_shared<SharedLog>();
};

TEST_F(TaskPlayTest, StopSilencesEverythingAfterTheLastTick) {
    PlayAndStop();
    const std::vector<std::string> lines = log->Copy();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("note", 0) == 0; }),
              4);
    // The reset comes after every note the clock sent, then the port closes.
    EXPECT_EQ(lines[lines.size() - 2], "reset");
    EXPECT_EQ(lines.back(), "close");
    EXPECT_FALSE(TaskPlay::Instance().Active());
    EXPECT_FALSE(TaskPlay::Instance().Prepared());
    EXPECT_EQ(SoundClock::Current(), nullptr);
    EXPECT_FALSE(ZunaPlay::Exists());
    EXPECT_EQ(PlayPosition::GetMeasure(), nullptr);
    // Nothing comes after the stop, while a clock of the player's kind ticks on.
    ASSERT_TRUE(WaitForClockTicks(kTaskPlayTestTicksAfterStop));
    EXPECT_EQ(log->Copy().size(), lines.size());
}

TEST_F(TaskPlayTest, EachPlaybackOpensItsOwnPortAndAStartWhilePlayingIsIgnored) {
    TaskPlay& task = TaskPlay::Instance();
    task.Prepare(document, window.get());
    task.Prepare(document, window.get()); // kept
    task.Start(nullptr);
    task.Start(nullptr); // no second clock
    task.Stop();
    PlayAndStop();
    const std::vector<std::string> lines = log->Copy();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "open"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "close"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reset"), 2);
}
