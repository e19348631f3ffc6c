// The playback commands in the started shell, on the example minuet, with a
// port that logs what it is sent: Play, the space bar and Stop start and end
// a playback that freezes editing meanwhile; the counter palette follows the
// music; the idle pass ends a playback whose request was withdrawn.
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/DefaultToolbar.h"
#include "app/PlaybackCommands.h"
#include "app/RecordCommands.h"
#include "app/ScoreViewKeys.h"
#include "app/TransportBar.h"
#include "app/ViewCommands.h"
#include "dialogs/commands/DTempoMetronomo.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "display/InsertionCaret.h"
#include "edit/ToolbarState.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/PlayCounter.h"
#include "midi/PlayCursor.h"
#include "midi/PlayPosition.h"
#include "midi/SoundClock.h"
#include "midi/TaskPlay.h"
#include "midi/ZunaPlay.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ClockTicks.h"
#include "support/HangBound.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/ScoreFixture.h"
#include "tools/insert/DynamicInsertion.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The ticks of a millisecond clock that pass after a stop while nothing may be sent.
constexpr int kPlaybackCommandsTestTicksAfterStop = 20;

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

// The strikes a port is sent: clock unit, channel and velocity.
class StrikePort : public SoundPort {
public:
    struct Strike {
        int32_t time;
        int channel;
        int velocity;
    };
    void SendNote(int16_t, uint8_t channel, uint8_t, uint8_t velocity) override {
        if (velocity != 0) strikes.push_back({now, channel, velocity});
    }
    int32_t now = 0;
    std::vector<Strike> strikes;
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

// The space bar stops the music however it was started, and leaves the arrow
// on: a note value chosen before the music does not stay the tool.
TEST_F(PlaybackCommandsTest, TheSpaceBarStopsThePlaybackAndLeavesTheArrowOn) {
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    const auto type = [view](char key) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(view, &event);
    };
    const struct {
        const char* name;
        std::function<void()> play;
    } sources[] = {
        {"menu", [this] { RunCommand(kCmdPlay); }},
        {"transport palette", [this] { frame->Transport()->PlayButton()->click(); }},
        {"space bar", [&type] { type(' '); }},
    };
    for (const auto& source : sources) {
        type('4');
        ASSERT_EQ(DefaultToolbar::GetCursorMode(), ToolbarState::kInsertMode) << source.name;
        source.play();
        ASSERT_TRUE(gPlaying) << source.name;
        type(' ');
        EXPECT_FALSE(gPlaying) << source.name;
        EXPECT_FALSE(TaskPlay::Instance().Active()) << source.name;
        EXPECT_EQ(DefaultToolbar::GetCursorMode(), ToolbarState::kArrowMode) << source.name;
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
        ASSERT_TRUE(WaitForClockTicks(kPlaybackCommandsTestTicksAfterStop)) << change.name;
        EXPECT_EQ(log->Size(), sent) << change.name << ": nothing after the stop";
    }
    // The program has ended its run; nothing is left to tear down.
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The minuet as it opens, played: each note sounds with the velocity of the
// dynamics mark that governs it. Its marks stand under the right hand,
// between the hands, and govern both: "mf" from the first measure, "f" from
// the second half (measure 17), "p" where the opening comes back (measure 25).
TEST_F(PlaybackCommandsTest, OpeningTheMinuetGivesEachNoteTheVelocityOfItsDynamics) {
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    std::vector<DocStaff*> staves;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
        staves.push_back(staff);
    ASSERT_EQ(staves.size(), 2u);
    // The left hand on channel 2, so that the strikes tell the hands apart.
    MemoryManager::Instance()->BeginEdit();
    staves[1]->SetChannel(2, 1);
    MemoryManager::Instance()->EndEdit();
    StrikePort port;
    ZunaPlay player;
    player.Prepare(document, &port, nullptr, ZunaPlay::kResolution);
    player.Start(0);
    for (int32_t time = 1; time < 100000 && !player.Finished(); ++time) {
        port.now = time;
        player.Tick(time);
    }
    ASSERT_TRUE(player.Finished());
    constexpr int kMeasure = 3 * 240;
    const auto heard = [&](int channel, int fromMeasure, int toMeasure) {
        std::set<int> velocities;
        for (const StrikePort::Strike& strike : port.strikes)
            if (strike.channel == channel && strike.time >= ZunaPlay::kLeadIn + fromMeasure * kMeasure &&
                strike.time < ZunaPlay::kLeadIn + toMeasure * kMeasure)
                velocities.insert(strike.velocity);
        return velocities;
    };
    const auto sounded = [&](DocStaff* staff, int velocity) {
        return std::set<int>{staff->GetVolume(1) * velocity / 127};
    };
    const int mezzoForte = DynamicVelocity(document, 6);
    const int forte = DynamicVelocity(document, 7);
    const int piano = DynamicVelocity(document, 4);
    ASSERT_TRUE(mezzoForte != forte && forte != piano && piano != mezzoForte);
    // The marks stand between the hands: both follow them.
    for (int hand : {0, 1}) {
        SCOPED_TRACE(hand ? "left hand" : "right hand");
        EXPECT_EQ(heard(hand + 1, 0, 16), sounded(staves[hand], mezzoForte)) << "after mf";
        EXPECT_EQ(heard(hand + 1, 16, 24), sounded(staves[hand], forte)) << "after f";
        EXPECT_EQ(heard(hand + 1, 24, 32), sounded(staves[hand], piano)) << "after p";
    }
}

// Played to its end with the play cursor following the music, the score
// shows what a full redraw shows: the cursor leaves nothing behind, at the
// final bar line least of all.
namespace {

// Plays the score of the view from the measure to its end, the idle pass
// following the music as the program's does; true when the cursor was drawn.
bool PlaybackCommandsPlayToTheEnd(CZunaWinApp& app, CZunaWinView* view, Measure* from) {
    if (from) {
        System* system = SystemMeasureRel::GetSystem(from);
        Page* page = PageSystemRel::GetPage(system);
        view->ShowPage(page->GetNumber());
        const int32_t h =
            page->GetLeftMargin() + (from->GetLeft() - system->GetLeft()) + 1 + from->GetWidth() / 2;
        BorrowedDeviceContext borrowed(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page, h,
                                 system->GetTop() + 200);
        view->GetCaret()->Enable();
    }
    app.ExecuteCommand(kCmdPlay);
    if (!TaskPlay::Instance().Active()) return false;
    bool cursorShown = false;
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while ((TaskPlay::Instance().Active() || PlayCursor::Existing()) &&
           std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        app.OnIdle(0);
        cursorShown = cursorShown || (PlayCursor::Existing() && PlayCursor::Existing()->Drawn());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cursorShown && !TaskPlay::Instance().Active();
}

// The played measures at a quick tempo, set where the playback starts (no
// mark is drawn for it): the test waits a playback's length twelve times,
// and at this tempo each beat still lasts several idle passes of a loaded,
// emulated machine, so the cursor is drawn on every beat as at the score's own.
void PlaybackCommandsPlayQuickly(Measure* first) {
    constexpr int16_t kQuickBeatsPerMinute = 240;
    ScoreFixture::InStep([&] {
        Tempo* tempo = MeasureTimeElementRel::AcquireTempo(first, 1, 0);
        EXPECT_EQ(tempo->GetTime(), nullptr) << "no tempo mark on the page changes";
        tempo->SetTempo(kQuickBeatsPerMinute);
    });
}

} // namespace

TEST_F(PlaybackCommandsTest, PlayedToTheEndTheWindowShowsWhatAFullRedrawShows) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString shortScore = folder.filePath("short.zun");
    // A half note in each of the two measures of the violin: the score ends
    // at the end of the page's only system.
    ASSERT_TRUE(WriteBuilderScore(shortScore, 1, 1, 2, [](ScoreBuilder& builder) {
        RecordingPort port;
        builder.Clef(&port, builder.MeasuresOf(0).at(0), 0, ClafKinds::kTreble);
        for (Measure* measure : builder.MeasuresOf(0)) {
            ChordSpec spec;
            spec.x = 300, spec.value = 2, spec.steps = {4};
            builder.Chord(&port, measure, spec);
        }
    }));
    const QString minuet = QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun");
    SetPrefFollowPlayback(1);
    // The minuet ends on its final double bar mid-page, on its second page
    // (the window turns to it); its last two measures are played. The zooms
    // reach from a page smaller than the window to one the cursor scrolls
    // across.
    const struct {
        const char* name;
        const QString& path;
        int lastMeasures;
    } scores[] = {{"short", shortScore, 0}, {"minuet", minuet, 2}};
    for (const auto& score : scores)
        for (int16_t zoom :
             {int16_t(21), int16_t(63), int16_t(100), int16_t(146), int16_t(208), int16_t(416)}) {
            const std::string name = std::string(score.name) + "-" + std::to_string(zoom);
            CZunaWinView* view = OpenShownScore(score.path);
            ASSERT_NE(view, nullptr) << name;
            ViewCommands::ZoomTo(zoom);
            Measure* from = nullptr;
            if (score.lastMeasures > 0) {
                std::vector<Measure*> measures;
                for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
                    for (System* system : Children<PageSystemRel>(page))
                        for (Measure* measure : Children<SystemMeasureRel>(system))
                            measures.push_back(measure);
                from = measures.at(measures.size() - size_t(score.lastMeasures));
            }
            PlaybackCommandsPlayQuickly(from ? from
                                             : FindMeasureByNumber(view->WindowZuna::GetDocument(), 1));
            view->UpdateNow();
            EXPECT_TRUE(PlaybackCommandsPlayToTheEnd(*app, view, from)) << name;
            const QImage shown = ShownPage(view);
            EXPECT_TRUE(SamePixels(shown, FullyRedrawnPage(view), "played-to-the-end-" + name));
            view->ScrollView::GetDocument()->SetModified(false);
            view->Frame()->close();
            QCoreApplication::processEvents();
        }
}

// A zoom chosen in the tool bar's list while the cursor follows the music:
// the bar drawn at the old zoom goes with the page, the cursor is drawn
// afresh at the new one, and once the playback stops nothing is left of it.
TEST_F(PlaybackCommandsTest, AZoomChosenWhileTheCursorFollowsTheMusicLeavesNoBarBehind) {
    SetPrefFollowPlayback(1);
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPlay));
    ASSERT_TRUE(TaskPlay::Instance().Active());
    // Idle passes, as the program's, until the condition holds or the hang bound.
    const auto idleUntil = [this](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            app->OnIdle(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(idleUntil([] { return PlayCursor::Existing() && PlayCursor::Existing()->Drawn(); }));
    const int16_t zoom = view->GetPort()->_zoomRatio;
    emit DefaultToolbar::Instance()->ZoomCombo()->activated(5);
    ASSERT_NE(view->GetPort()->_zoomRatio, zoom);
    // The cursor moves on to another beat at the new zoom.
    const Measure* measure = PlayPosition::GetMeasure();
    const int16_t beat = PlayPosition::GetBeatIndex();
    ASSERT_TRUE(idleUntil(
        [&] { return PlayPosition::GetMeasure() != measure || PlayPosition::GetBeatIndex() != beat; }));
    ASSERT_TRUE(idleUntil([] { return PlayCursor::Existing() && PlayCursor::Existing()->Drawn(); }));
    PlaybackCommands::Stop();
    ASSERT_TRUE(idleUntil([] { return !TaskPlay::Instance().Active() && !PlayCursor::Existing(); }));
    const QImage shown = ShownPage(view);
    EXPECT_TRUE(SamePixels(shown, FullyRedrawnPage(view), "zoom-while-following-the-music"));
}

// With the zoom fitted to the window, resizing the window while the cursor
// follows the music zooms the page anew: the cursor drawn at the old zoom
// goes with it, and no bar is left behind on the page.
TEST_F(PlaybackCommandsTest, AFittedWindowResizedWhileTheCursorFollowsTheMusicLeavesNoBarBehind) {
    SetPrefFollowPlayback(1);
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    view->ApplyZoomChoice(WindowZuna::kChoiceFitPage);
    view->UpdateNow();
    ASSERT_TRUE(RunCommand(kCmdPlay));
    ASSERT_TRUE(TaskPlay::Instance().Active());
    const auto idleUntil = [this](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            app->OnIdle(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    ASSERT_TRUE(idleUntil([] { return PlayCursor::Existing() && PlayCursor::Existing()->Drawn(); }));
    const int16_t zoom = view->GetPort()->_zoomRatio;
    view->resize(500, 650);
    QCoreApplication::processEvents();
    ASSERT_NE(view->GetPort()->_zoomRatio, zoom);
    const Measure* measure = PlayPosition::GetMeasure();
    const int16_t beat = PlayPosition::GetBeatIndex();
    ASSERT_TRUE(idleUntil(
        [&] { return PlayPosition::GetMeasure() != measure || PlayPosition::GetBeatIndex() != beat; }));
    ASSERT_TRUE(idleUntil([] { return PlayCursor::Existing() && PlayCursor::Existing()->Drawn(); }));
    PlaybackCommands::Stop();
    ASSERT_TRUE(idleUntil([] { return !TaskPlay::Instance().Active() && !PlayCursor::Existing(); }));
    const QImage shown = ShownPage(view);
    EXPECT_TRUE(SamePixels(shown, FullyRedrawnPage(view), "fitted-window-resized-while-following-the-music"));
}

// A tempo stretch that starts and ends inside measures, as "Tempo" makes it
// (120 to the quarter from beat 3 of measure 2 to beat 2 of measure 3, 60
// before and after), played from a measure where the user clicked: every
// beat sounds at the tempo in force on it, those before the measure's own
// change included, and the metronome clicks (the cursor moving with it) on
// the beats the notes sound on.
TEST_F(PlaybackCommandsTest, PlayedFromAClickedMeasureEveryBeatKeepsTheTempoInForceOnIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("quarters.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 3, [](ScoreBuilder& builder, GraphicPort* port) {
        builder.Clef(port, builder.MeasuresOf(0).at(0), 0, ClafKinds::kTreble);
        for (Measure* measure : builder.MeasuresOf(0)) {
            measure->SetBeats(4);
            measure->SetBeatUnit(4);
            for (int32_t x : {100, 300, 500, 700}) {
                ChordSpec spec;
                spec.x = x;
                builder.Chord(port, measure, spec);
            }
        }
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        DriveModalDialog<DTempoMetronomo>([this] { RunCommand(kCmdTempo); },
                                          [](DTempoMetronomo& dialog) {
                                              dialog.SetItemText(MeasureRangeFields::kFromField, "2");
                                              dialog.SetItemText(MeasureRangeFields::kToField, "3");
                                              dialog.SetItemText(DTempoMetronomo::kFromBeatField, "3");
                                              dialog.SetItemText(DTempoMetronomo::kToBeatField, "2");
                                              dialog.SetItemText(DTempoMetronomo::kMetronomeField, "120");
                                              ClickItem(dialog, ui::kIdOk);
                                          }));
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    SetPrefCountInMeasures(0);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    Document* document = view->WindowZuna::GetDocument();
    const struct {
        int16_t measure;
        std::vector<int32_t> beats; // clock units after the lead-in
    } starts[] = {{2, {0, 240, 480, 600, 720, 840, 960, 1200}}, {3, {0, 120, 240, 480}}};
    for (const auto& start : starts) {
        Measure* measure = FindMeasureByNumber(document, start.measure);
        System* system = SystemMeasureRel::GetSystem(measure);
        PressAndRelease(view->viewport(),
                        QPointF(PageToDevice(view,
                                             view->GetPage()->GetLeftMargin() + measure->GetLeft() -
                                                 system->GetLeft() + measure->GetWidth() * 9 / 10,
                                             system->GetTop() + 200)));
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measure) << start.measure;
        // The player as the play command starts it, from the caret's measure, ticked by hand.
        StrikePort port;
        ZunaPlay player;
        player.Prepare(document, &port, nullptr, ZunaPlay::kResolution);
        player.Start(0, measure);
        for (int32_t time = 1; time < 10000 && !player.Finished(); ++time) {
            port.now = time;
            player.Tick(time);
        }
        std::map<int, std::vector<int32_t>> heard; // strike times by channel
        for (const StrikePort::Strike& strike : port.strikes)
            heard[strike.channel].push_back(strike.time - ZunaPlay::kLeadIn);
        EXPECT_EQ(heard[1], start.beats) << "the notes from measure " << start.measure;
        EXPECT_EQ(heard[GetPrefMetronomeChannel()], start.beats)
            << "the clicks from measure " << start.measure;
    }
}
