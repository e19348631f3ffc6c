// The playback commands in the started shell, on the example minuet, with a
// port that logs what it is sent: Play, the space bar and Stop start and end
// a playback that freezes editing meanwhile; the counter palette follows the
// music; the idle pass ends a playback whose request was withdrawn.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/PlaybackCommands.h"
#include "app/RecordCommands.h"
#include "app/ScoreViewKeys.h"
#include "app/TransportBar.h"
#include "midi/PlayCounter.h"
#include "midi/SoundClock.h"
#include "midi/TaskPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QToolButton>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct PortLog {
    std::mutex lock;
    std::vector<std::string> lines;
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    }
    size_t Size() {
        std::lock_guard<std::mutex> guard(lock);
        return lines.size();
    }
    size_t Count(const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
};

class LogPort : public SoundPort {
public:
    explicit LogPort(std::shared_ptr<PortLog> log) : _log(std::move(log)) {}
    void SendNote(int16_t, uint8_t, uint8_t, uint8_t) override { _log->Add("note"); }
    void Reset() override { _log->Add("reset"); }

private:
    std::shared_ptr<PortLog> _log;
};

} // namespace

class PlaybackCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TaskPlay::SetPortMaker([this] { return std::make_unique<LogPort>(log); });
    }
    void TearDown() override {
        PlaybackCommands::Stop();
        TaskPlay::SetPortMaker({});
        ShellFixture::TearDown();
    }
    std::shared_ptr<PortLog> log = std::make_shared<PortLog>();
};

TEST_F(PlaybackCommandsTest, PlayAndStopFromTheMenuAndTheSpaceBar) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    const struct {
        const char* name;
        std::function<void()> play;
        std::function<void()> stop;
    } sources[] = {
        {"menu", [this] { RunCommand(kCmdPlay); }, [this] { RunCommand(kCmdStop); }},
        {"general palette", [this] { RunCommand(kCmdPaletteAudio); }, [this] { RunCommand(kCmdStop); }},
        {"space bar", [] { ScoreViewKeys::Press(' '); }, [] { ScoreViewKeys::Press(' '); }},
        {"transport palette", [this] { frame->Transport()->PlayButton()->click(); },
         [this] { frame->Transport()->StopButton()->click(); }},
    };
    size_t resets = 0;
    for (const auto& source : sources) {
        source.play();
        EXPECT_TRUE(gPlaying) << source.name;
        EXPECT_TRUE(TaskPlay::Instance().Active()) << source.name;
        // Editing waits for the music: undo, save and the stop's counterpart.
        EXPECT_FALSE(app->EvaluateCommand(kCmdEditUndo).enabled) << source.name;
        EXPECT_FALSE(app->EvaluateCommand(kCmdPlay).enabled) << source.name;
        EXPECT_TRUE(app->EvaluateCommand(kCmdStop).enabled) << source.name;
        EXPECT_TRUE(app->EvaluateCommand(kCmdPanic).enabled) << source.name;
        EXPECT_TRUE(frame->Palette(CMainFrame::kAudio)->isVisible()) << source.name;
        EXPECT_TRUE(frame->Transport()->PlayButton()->isChecked()) << source.name;
        source.stop();
        EXPECT_FALSE(frame->Transport()->PlayButton()->isChecked()) << source.name;
        EXPECT_FALSE(gPlaying) << source.name;
        EXPECT_FALSE(TaskPlay::Instance().Active()) << source.name;
        EXPECT_EQ(log->Count("reset"), ++resets) << source.name << ": stopping silences the port";
        EXPECT_TRUE(app->EvaluateCommand(kCmdPlay).enabled) << source.name;
    }
}

// Playback and recording hide the palettes of the editing tools; each one
// they hid comes back when they stop, however they stop, and a palette that
// was hidden before stays hidden.
TEST_F(PlaybackCommandsTest, ThePalettesThatPlaybackOrRecordingHidComeBackWhenItStops) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    BasePalette* graphics = CMainFrame::GraphicsPalette();
    ASSERT_NE(graphics, nullptr);
    const struct {
        const char* name;
        bool stepRecording;
        std::function<void()> start;
        std::function<void()> stop;
    } runs[] = {
        {"play and stop", false, [this] { RunCommand(kCmdPlay); }, [this] { RunCommand(kCmdStop); }},
        {"play to the end", false, [this] { RunCommand(kCmdPlay); },
         [this] {
             gPlaying = false; // as the end of the score withdraws it
             app->OnIdle(0);
         }},
        {"record and stop", false, [] { RecordCommands::Record(); },
         [this] { frame->Transport()->StopButton()->click(); }},
        {"record by step and stop", true, [] { RecordCommands::Record(); },
         [this] { frame->Transport()->StopButton()->click(); }},
    };
    for (const auto& run : runs) {
        SetPrefStepRecording(run.stepRecording ? 1 : 0);
        RunCommand(kCmdPaletteNotes);
        RunCommand(kCmdPaletteClefs);
        RunCommand(kCmdPaletteText);
        frame->Palette(CMainFrame::kDynamics)->hide();
        ASSERT_TRUE(graphics->isVisible()) << run.name;
        run.start();
        ASSERT_TRUE(gPlaying || gRecording) << run.name;
        EXPECT_FALSE(frame->Palette(CMainFrame::kClefs)->isVisible()) << run.name;
        EXPECT_FALSE(frame->Palette(CMainFrame::kText)->isVisible()) << run.name;
        EXPECT_EQ(frame->Palette(CMainFrame::kNotes)->isVisible(), run.stepRecording) << run.name;
        EXPECT_EQ(graphics->isVisible(), run.stepRecording) << run.name;
        run.stop();
        ASSERT_FALSE(gPlaying || gRecording) << run.name;
        for (int index : {CMainFrame::kNotes, CMainFrame::kClefs, CMainFrame::kText, CMainFrame::kGeneral})
            EXPECT_TRUE(frame->Palette(index)->isVisible())
                << run.name << ": " << CMainFrame::PaletteTitle(index);
        EXPECT_TRUE(graphics->isVisible()) << run.name;
        EXPECT_FALSE(frame->Palette(CMainFrame::kDynamics)->isVisible()) << run.name;
    }
    SetPrefStepRecording(0);
}

// The switch palette's show-all button brings back every palette, the
// graphics palette too; its hide-all button hides the ten it names.
TEST_F(PlaybackCommandsTest, TheShowAllButtonShowsEveryPalette) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    RunCommand(kCmdPlay);
    EXPECT_FALSE(app->EvaluateCommand(kCmdShowAllPalettes).enabled) << "not while playing";
    RunCommand(kCmdStop);
    ASSERT_TRUE(RunCommand(kCmdHideAllPalettes));
    CMainFrame::GraphicsPalette()->hide();
    frame->Palette(CMainFrame::kGeneral)->hide();
    ASSERT_TRUE(RunCommand(kCmdShowAllPalettes));
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        EXPECT_TRUE(frame->Palette(index)->isVisible()) << CMainFrame::PaletteTitle(index);
    EXPECT_TRUE(CMainFrame::GraphicsPalette()->isVisible());
}

TEST_F(PlaybackCommandsTest, TheIdlePassStopsAPlaybackWhoseRequestWasWithdrawn) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    RunCommand(kCmdPlay);
    ASSERT_TRUE(TaskPlay::Instance().Active());
    app->OnIdle(0);
    EXPECT_TRUE(TaskPlay::Instance().Active()) << "still playing";
    gPlaying = false; // as the end of the score withdraws it
    app->OnIdle(0);
    EXPECT_FALSE(TaskPlay::Instance().Active());
    EXPECT_EQ(log->Count("reset"), 1u);
    EXPECT_TRUE(app->EvaluateCommand(kCmdPlay).enabled);
}

TEST_F(PlaybackCommandsTest, TheCounterShowsTempoMeasureBeatAndElapsedTime) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    PlayCounter::SetTempo(120, 2);
    PlayCounter::SetCounter(7, 3, 0);
    PlayCounter::SetElapsed(240 * 65);
    app->OnIdle(0);
    EXPECT_EQ(frame->CounterText().toStdString(), "h = 120   mes. 7   batt. 3   0:01:05");
}

// Whatever would change or free what the player reads stops the playback
// first: the clock's thread has stopped (no clock is left), the port was
// silenced, and nothing reaches the port afterwards.
TEST_F(PlaybackCommandsTest, AnEditAClosedWindowOrDocumentOrQuittingStopsThePlayerFirst) {
    const struct {
        const char* name;
        std::function<void(CZunaWinView*)> change;
    } changes[] = {
        {"an edit step",
         [](CZunaWinView*) {
             MemoryManager::Instance()->BeginEdit();
             MemoryManager::Instance()->EndEdit();
         }},
        {"the window closed",
         [](CZunaWinView* view) {
             view->Frame()->DestroyFrame();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"the document closed",
         [](CZunaWinView* view) {
             view->ScrollView::GetDocument()->SetModified(false);
             view->ScrollView::GetDocument()->CloseDocument();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"the program quitting", [this](CZunaWinView*) { app->ExitInstance(); }},
    };
    size_t resets = 0;
    for (const auto& change : changes) {
        CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr) << change.name;
        RunCommand(kCmdPlay);
        ASSERT_TRUE(TaskPlay::Instance().Active()) << change.name;
        change.change(view);
        EXPECT_FALSE(TaskPlay::Instance().Active()) << change.name;
        EXPECT_FALSE(gPlaying) << change.name;
        EXPECT_EQ(SoundClock::Current(), nullptr) << change.name << ": the clock's thread is gone";
        EXPECT_EQ(log->Count("reset"), ++resets) << change.name;
        const size_t sent = log->Size();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(log->Size(), sent) << change.name << ": nothing after the stop";
    }
    // The program has ended its run; nothing is left to tear down.
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
