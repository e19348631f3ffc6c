// Recording through the started program as the musician records: the value
// chosen on the view's keys, the transport bar's buttons, the idle passes and
// the notes played on a keyboard, which reach the program through the input
// thread (a pipe stands for the keyboard). The window redraws between the
// notes (after each step-entry write, at a page turn, at a zoom) and the
// writing goes on into the window's own display list; while the recording
// holds its edit step no command may open another one; Stop ends the
// recording before the next input is handled; an Undo of an entry that added
// pages takes them off the tool bar's page list.
#include "ShellFixture.h"

#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/RecordCommands.h"
#include "app/TransportBar.h"
#include "display/WindowSheet.h"
#include "display/handles/ControlPoint.h"
#include "edit/ArrowSelection.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/HangBound.h"
#include "support/ScoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kInputPipeVariable = "ZUNA_DEBUG_MIDI_INPUT";
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kVelocity = 80;
// How long the input thread and the player may take at most under emulation:
// a bound on waiting, never a measure of speed.
constexpr auto kPatience = kHangBound;
constexpr auto kBreath = std::chrono::milliseconds(2);

const QString kMinuet = QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun");
const QString kFourPages = QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun");
const QString kOnePage = QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun");

enum class Mode { Step, RealTime };

class RecordingMendsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ASSERT_TRUE(folder.isValid());
        const std::string pipe = folder.filePath("keyboard").toStdString();
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        setenv(kInputPipeVariable, pipe.c_str(), 1);
        // Read and write: the pipe stays open whether or not the program reads it.
        keyboard = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(keyboard, 0);
        synth = SynthOutput::ToFile(folder.filePath("r.wav").toStdString(), 24000, 100);
        TaskInput::SetPortMaker([this] { return new WinMidiPort(*synth); });
        SetPrefMetronomeOn(0);
        SetPrefCountInMeasures(0);
        SetPrefMidiInChannel(1);
        SetPrefFollowPlayback(1);
    }
    void TearDown() override {
        RecordCommands::EndNow();
        ShellFixture::TearDown();
        if (keyboard >= 0) close(keyboard);
        unsetenv(kInputPipeVariable);
        TaskInput::SetPortMaker({});
        RecordRange::Reset();
        synth.reset();
    }

    // The score opened in a window of its own with its first staff armed.
    CZunaWinView* OpenArmed(const QString& path) {
        CZunaWinView* view = OpenShownScore(path);
        if (!view) return nullptr;
        MemoryManager::Instance()->BeginEdit();
        Children<DocumentDocStaffRel>(view->WindowZuna::GetDocument()).Next()->SetRecordOn(1);
        MemoryManager::Instance()->EndEdit();
        before = ScoreFixture::SaveBytes();
        return view;
    }
    static void SetMode(Mode mode) { SetPrefStepRecording(mode == Mode::Step ? 1 : 0); }

    void Type(CZunaWinView* view, char key) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(view, &event);
    }
    void PressKey(CZunaWinView* view, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    TransportBar* Transport() {
        if (!frame->Transport()) RunCommand(kCmdShowTransport);
        return frame->Transport();
    }
    // The record button, then the idle pass that starts the recording.
    void Record() {
        Transport()->RecordButton()->click();
        app->OnIdle(0);
    }
    // The range as the user types it in the transport bar.
    void SetRange(int startMeasure, int endMeasure, int endBeat) {
        const std::pair<TransportBar::Box, int> boxes[] = {{TransportBar::kEndMeasure, endMeasure},
                                                           {TransportBar::kEndBeat, endBeat},
                                                           {TransportBar::kStartMeasure, startMeasure},
                                                           {TransportBar::kStartBeat, 1}};
        // Filled from the score first, as it is when shown with a score window.
        Transport()->Refresh(CommandContext::CurrentView()->WindowZuna::GetDocument());
        for (const auto& [box, value] : boxes) {
            Transport()->Edit(box)->setText(QString::number(value));
            Transport()->Validate(box, true);
        }
    }

    // One message played on the keyboard: once the input thread has queued
    // it, the idle passes handle it.
    bool Play(uint8_t status, uint8_t key) {
        const uint8_t bytes[] = {status, key, status == kNoteOn ? kVelocity : uint8_t(0)};
        if (write(keyboard, bytes, sizeof bytes) != ssize_t(sizeof bytes)) return false;
        const auto limit = std::chrono::steady_clock::now() + kPatience;
        while (WinMidiPort::Exists() && WinMidiPort::Instance()->IsInputEmpty()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(kBreath);
        }
        while (WinMidiPort::Exists() && !WinMidiPort::Instance()->IsInputEmpty())
            app->OnIdle(0);
        app->OnIdle(0);
        return true;
    }
    // A key struck and let go, as step entry takes it.
    bool Strike(uint8_t key) { return Play(kNoteOn, key) && Play(kNoteOff, key); }

    // Idle passes until the condition holds (bounded).
    template <typename Condition> bool IdleUntil(Condition condition) {
        const auto limit = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            app->OnIdle(0);
            std::this_thread::sleep_for(kBreath);
        }
        return true;
    }

    // Stop, then Undo: the file as it was, byte for byte, and sound.
    void StopAndUndoRestores() {
        Transport()->StopButton()->click();
        app->OnIdle(0);
        EXPECT_FALSE(RecordCommands::Running());
        EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "the recording wrote nothing";
        EXPECT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
        EXPECT_EQ(ScoreFixture::Fault(), "");
    }

    static int16_t LastMeasureOfFirstPage(Document* document) {
        int16_t last = 0;
        for (Measure* measure : DocumentMeasures(document))
            if (PageSystemRel::GetPage(SystemMeasureRel::GetSystem(measure))->GetNumber() == 1)
                last = measure->GetNumber();
        return last;
    }
    DefaultToolbar* Toolbar() const { return frame->Toolbar(); }
    void CloseActive() {
        if (ui::ChildFrame* child = frame->ActiveChild()) child->close();
        app->OnIdle(0);
    }

    QTemporaryDir folder;
    int keyboard = -1;
    std::unique_ptr<SynthOutput> synth;
    std::vector<uint8_t> before;
};

void SetAutoBeam(Document* document, bool on) {
    MemoryManager::Instance()->BeginEdit();
    DocumentPreferencesRel::Get<NotePref>(document)->SetAutoBeam(on ? 1 : 0);
    MemoryManager::Instance()->EndEdit();
}

} // namespace

// Every step-entry write redraws the window; the entry goes on into the
// measures that hold music, accidentals and automatic beams included.
TEST_F(RecordingMendsTest, StepEntryIntoTheMinuetsMeasuresWritesThroughEveryRedraw) {
    const struct {
        char value; // the view's key: 3 quarter, 4 eighth
        std::vector<uint8_t> keys;
        bool autoBeam;
    } cases[] = {
        {'3', {60, 62, 64}, false},
        {'4', {67, 65}, false}, // G, then F natural in G major
        {'4', {67, 69, 71, 72}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.value) + (c.autoBeam ? " beamed" : ""));
        CZunaWinView* view = OpenArmed(kMinuet);
        ASSERT_NE(view, nullptr);
        if (c.autoBeam) {
            SetAutoBeam(view->WindowZuna::GetDocument(), true);
            before = ScoreFixture::SaveBytes();
        }
        const WindowSheet* sheet = view->GetSheet();
        SetMode(Mode::Step);
        Type(view, c.value);
        Record();
        ASSERT_TRUE(RecordCommands::Running());
        for (uint8_t key : c.keys)
            ASSERT_TRUE(Strike(key));
        EXPECT_EQ(view->GetSheet(), sheet) << "the window keeps its display list for its whole life";
        StopAndUndoRestores();
        CloseActive();
    }
}

// A real-time recording across a page turn (the window follows the player)
// and with a zoom chosen while it runs: both redraw the window before the
// recording is written at Stop.
TEST_F(RecordingMendsTest, ARealTimeRecordingIsWrittenAfterAPageTurnAndAZoom) {
    for (bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "zoom" : "page turn");
        CZunaWinView* view = OpenArmed(kFourPages);
        ASSERT_NE(view, nullptr);
        const int16_t last = LastMeasureOfFirstPage(view->WindowZuna::GetDocument());
        ASSERT_GT(last, 0);
        SetRange(last, last + 2, 4);
        SetMode(Mode::RealTime);
        Record();
        ASSERT_TRUE(RecordCommands::Running());
        ASSERT_TRUE(IdleUntil([] { return RecordCapture::Capturing(); }));
        ASSERT_TRUE(Play(kNoteOn, 67));
        if (zoom) {
            ASSERT_TRUE(Toolbar()->ZoomCombo()->isEnabled());
            emit Toolbar()->ZoomCombo()->activated(WindowZuna::kChoiceFirstFixed + 1);
        } else {
            ASSERT_TRUE(IdleUntil([view] { return view->GetPage()->GetNumber() == 2; }));
        }
        ASSERT_TRUE(Play(kNoteOff, 67));
        ASSERT_TRUE(Strike(69));
        StopAndUndoRestores();
        CloseActive();
    }
}

// With a stem handle selected before "enr", the arrow keys would move it in
// a step of its own inside the recording's: no command that edits is
// enabled while the recording holds its step, whatever the route (keys, menu,
// tool bar).
TEST_F(RecordingMendsTest, NoCommandThatEditsRunsWhileTheRecordingHoldsItsStep) {
    for (Mode mode : {Mode::Step, Mode::RealTime}) {
        SCOPED_TRACE(mode == Mode::Step ? "step" : "real time");
        CZunaWinView* view = OpenArmed(kMinuet);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdHandlesStems));
        ControlPoint* handle = view->GetControlPoints()->FirstObject();
        ASSERT_NE(handle, nullptr);
        ArrowSelection::SelectHandle(view, handle);
        EXPECT_TRUE(app->EvaluateCommand(kCmdHandleUp).enabled);
        before = ScoreFixture::SaveBytes();
        SetMode(mode);
        Type(view, '3');
        Record();
        ASSERT_TRUE(RecordCommands::Running());
        if (mode == Mode::RealTime) {
            ASSERT_TRUE(IdleUntil([] { return RecordCapture::Capturing(); }));
        }
        for (int command : {kCmdHandleLeft, kCmdHandleRight, kCmdHandleUp, kCmdHandleDown, kCmdEditUndo,
                            kCmdEditErase, kCmdHandlesStems, kCmdHideHandles})
            EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Delete})
            PressKey(view, key);
        app->OnIdle(0);
        EXPECT_TRUE(RecordCommands::Running());
        EXPECT_TRUE(app->EvaluateCommand(kCmdStop).enabled);
        EXPECT_TRUE(app->EvaluateCommand(kCmdPanic).enabled);
        ASSERT_TRUE(Strike(67));
        // The recording is the one step to undo: the handle never moved.
        StopAndUndoRestores();
        EXPECT_TRUE(app->EvaluateCommand(kCmdHandleUp).enabled) << "given back after the recording";
        CloseActive();
    }
}

// Stop, and in the same batch of events (no idle pass between) another
// command: the recording has ended and closed its step before the command runs.
TEST_F(RecordingMendsTest, StopEndsTheRecordingBeforeTheNextInputIsHandled) {
    enum class Then { Undo, Delete, Open, Close, Space };
    for (Mode mode : {Mode::Step, Mode::RealTime}) {
        for (Then then : {Then::Undo, Then::Delete, Then::Open, Then::Close, Then::Space}) {
            SCOPED_TRACE(std::string(mode == Mode::Step ? "step " : "real time ") +
                         std::to_string(int(then)));
            CZunaWinView* view = OpenArmed(kMinuet);
            ASSERT_NE(view, nullptr);
            NewMemoryPool* pool = view->GetPool();
            SetMode(mode);
            Type(view, '3');
            Record();
            ASSERT_TRUE(RecordCommands::Running());
            if (mode == Mode::RealTime) {
                ASSERT_TRUE(IdleUntil([] { return RecordCapture::Capturing(); }));
            }
            ASSERT_TRUE(Strike(67));
            ASSERT_TRUE(Strike(71));
            if (then == Then::Space)
                Type(view, ' ');
            else
                Transport()->StopButton()->click();
            EXPECT_FALSE(RecordCommands::Running()) << "ended at once";
            EXPECT_FALSE(pool->InExclusiveStep());
            switch (then) {
            case Then::Undo:
            case Then::Space:
                EXPECT_TRUE(RunCommand(kCmdEditUndo));
                break;
            case Then::Delete:
                PressKey(view, Qt::Key_Delete);
                app->OnIdle(0);
                EXPECT_TRUE(RunCommand(kCmdEditUndo));
                break;
            case Then::Open: {
                CZunaWinView* other = OpenShownScore(kOnePage);
                ASSERT_NE(other, nullptr);
                EXPECT_FALSE(other->GetPool()->InExclusiveStep());
                app->OnIdle(0);
                CloseActive();
                EXPECT_EQ(CommandContext::CurrentView(), view);
                EXPECT_TRUE(RunCommand(kCmdEditUndo));
                break;
            }
            case Then::Close:
                CloseActive();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(frame->ActiveChild(), nullptr);
                continue;
            }
            app->OnIdle(0);
            EXPECT_TRUE(ScoreFixture::SaveBytes() == before) << "one Undo takes the whole recording back";
            EXPECT_EQ(ScoreFixture::Fault(), "");
            EXPECT_TRUE(RunCommand(kCmdEditRedo));
            EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "and Redo brings it again";
            CloseActive();
        }
    }
}

// Step entry past the score's last page adds pages, which the tool bar's page
// list shows; Undo takes them off the list again.
TEST_F(RecordingMendsTest, UndoOfAnEntryThatAddedPagesTakesThemOffThePageList) {
    CZunaWinView* view = OpenArmed(kOnePage);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const int pages = document->GetPageCount();
    ASSERT_EQ(Toolbar()->PageCombo()->count(), pages);
    int16_t last = 0;
    for (Measure* measure : DocumentMeasures(document))
        last = measure->GetNumber();
    SetRange(last, last + 1, 1);
    SetMode(Mode::Step);
    Type(view, '3'); // quarters, until the last measure is full
    Record();
    ASSERT_TRUE(RecordCommands::Running());
    constexpr int kMostBeats = 16;
    for (int beat = 0; beat < kMostBeats && document->GetPageCount() == pages; ++beat)
        ASSERT_TRUE(Strike(67));
    ASSERT_GT(document->GetPageCount(), pages);
    EXPECT_EQ(Toolbar()->PageCombo()->count(), document->GetPageCount());
    StopAndUndoRestores();
    EXPECT_EQ(document->GetPageCount(), pages);
    EXPECT_EQ(Toolbar()->PageCombo()->count(), pages);
    EXPECT_EQ(Toolbar()->PageCombo()->currentIndex(), view->GetPage()->GetNumber() - 1);
}
