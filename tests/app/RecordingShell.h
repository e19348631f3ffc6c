#pragma once

// A recording as the musician makes it in the started program: a copy of a
// score opened in a window, its first staff armed, the transport bar's range
// typed in, "enr" pressed, notes played on a keyboard that reaches the
// program through the MIDI input thread (the pipe that ZUNA_DEBUG_MIDI_INPUT
// names stands for the sequencer), keys typed into the score view, the
// tool bar's boxes chosen, and the idle passes run in between, as the
// program's event loop runs them. The steps it shares with the recordings of
// the command sweep are those of ScriptedRecording.h.
#include "ScriptedRecording.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/RecordCommands.h"
#include "app/TransportBar.h"
#include "display/handles/ControlPoint.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/TaskPlay.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuResource.h"
#include "resources/CommandIds.h"
#include "resources/ShellMenus.h"
#include "resources/ToolbarResource.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace recording_shell {

using scripted::kCaptureBound;
using scripted::kMessageBound;
using scripted::kNoteOff;
using scripted::kNoteOn;
using scripted::kRealTimeMode;
using scripted::kStepMode;
constexpr uint8_t kVelocity = 80;

inline void CollectMenu(const std::vector<ui::MenuItem>& items, std::set<int>& commands) {
    for (const ui::MenuItem& item : items) {
        if (item.kind == ui::MenuItem::Kind::Command) commands.insert(item.command);
        if (item.kind == ui::MenuItem::Kind::Popup) CollectMenu(item.items, commands);
    }
}

// Every command a user can reach: both menus, the main toolbar, the palettes.
inline std::set<int> EveryCommand() {
    std::set<int> commands;
    RegisterShellMenus();
    for (int menu : {128, 129})
        CollectMenu(ui::MenuResource::Find(menu)->Popups(), commands);
    for (int bar : {128, 326, 330, 334, 336, 338, 340, 342, 344, 346})
        for (int command : ToolbarResource::Find(bar)->Buttons())
            if (command) commands.insert(command);
    for (int placeholder : {kCmdZoomBox, kCmdVoiceBox, kCmdPageBox})
        commands.erase(placeholder);
    return commands;
}

// How a recording ends: Stop alone, or followed in the same batch of events
// by Undo, "Effacer" (the Delete key), "Ouvrir" or closing the window; or
// the space bar followed by Delete.
enum class Ending { Stop, StopThenUndo, StopThenErase, SpaceThenErase, StopThenOpen, StopThenClose };

} // namespace recording_shell

class RecordingShell : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        synth = SynthOutput::ToFile((folder.path() + "/r.wav").toStdString(), 24000, 100);
        TaskInput::SetPortMaker([this] { return new WinMidiPort(*synth); });
        // The keyboard's pipe, kept open for writing (and reading, so that the
        // input thread never sees its writer go) for the whole test.
        const QByteArray pipe = (folder.path() + "/keyboard").toLocal8Bit();
        ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
        keyboard = open(pipe.constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(keyboard, 0);
        setenv("ZUNA_DEBUG_MIDI_INPUT", pipe.constData(), 1);
        ZunaInput::SetInputOpener({});
        StepInput::SetInputOpener({});
        SetPrefMidiInChannel(1);
        SetPrefMetronomeOn(0);
        SetPrefCountInMeasures(0);
        SetPrefFollowPlayback(1);
        // A dialog that a command opens is cancelled as soon as it shows.
        dialogCloser.setInterval(5);
        QObject::connect(&dialogCloser, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = dynamic_cast<ui::Dialog*>(modal))
                dialog->OnCancel();
            else if (auto* plain = qobject_cast<QDialog*>(modal))
                plain->reject();
            else if (modal)
                modal->close();
        });
        dialogCloser.start();
    }
    void TearDown() override {
        dialogCloser.stop();
        RecordCommands::EndNow();
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
        CZunaWinApp::SetOpenPathChooser({});
        unsetenv("ZUNA_DEBUG_MIDI_INPUT");
        if (keyboard >= 0) close(keyboard);
        TaskInput::SetPortMaker({});
        RecordRange::Reset();
        synth.reset();
    }

    // A copy of the file opened in a shown window, its first staff armed (the
    // copy, as closing may save it).
    bool OpenArmedCopy(const QString& source, const QString& name = QStringLiteral("score.zun"),
                       int armed = 0) {
        const QString path = folder.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path)) return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        view = OpenShownScore(path);
        if (!view) return false;
        child = frame->ActiveChild();
        document = view->WindowZuna::GetDocument();
        ScoreFixture::InStep([&] { ArmedStaff(armed)->SetRecordOn(1); });
        return true;
    }
    // The document staff of that number (0 the first).
    DocStaff* ArmedStaff(int number) {
        auto staves = Children<DocumentDocStaffRel>(document);
        DocStaff* staff = staves.Next();
        for (int i = 0; i < number && staff; ++i)
            staff = staves.Next();
        return staff;
    }
    void SetAutoBeam(bool on) {
        ScoreFixture::InStep(
            [&] { DocumentPreferencesRel::Get<NotePref>(document)->SetAutoBeam(on ? 1 : 0); });
    }
    // The transport palette as the user shows it ("Audio" in the palette
    // menu), when it is not on the screen; showing it fills its range from
    // the score the first time.
    void ShowTransport() {
        if (!frame->Palette(CMainFrame::kAudio)->isVisible()) RunCommand(kCmdShowTransport);
    }
    // The record range as the user types it in the transport bar, which the
    // user can only type into once it is shown.
    void TypeRange(int startMeasure, int startBeat, int endMeasure, int endBeat) {
        ShowTransport();
        TransportBar* bar = frame->Transport();
        ASSERT_NE(bar, nullptr);
        scripted::TypeRange(*bar, startMeasure, startBeat, endMeasure, endBeat);
    }
    // The last measure of a page, by number.
    int LastMeasureOfPage(int page) {
        int last = 0;
        for (Measure* measure : DocumentMeasures(document))
            if (PageSystemRel::GetPage(SystemMeasureRel::GetSystem(measure))->GetNumber() == page)
                last = measure->GetNumber();
        return last;
    }

    // "enr" pressed; the next idle pass starts the recording.
    void PressRecord() {
        ShowTransport();
        frame->Transport()->RecordButton()->click();
        Idle();
    }
    void PressStop() {
        ShowTransport();
        frame->Transport()->StopButton()->click();
    }
    void Idle(int passes = 1) {
        for (int i = 0; i < passes; ++i)
            app->OnIdle(0);
    }
    // Idle passes until the condition holds; false when it does not within the bound.
    bool IdleUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
        return scripted::IdleUntil(*app, condition, bound);
    }
    // A real-time recording: idle passes while the score plays up to the record start.
    bool IdleUntilCapturing() {
        return IdleUntil([] { return RecordCapture::Capturing() || !RecordCommands::Running(); },
                         std::chrono::duration_cast<std::chrono::seconds>(recording_shell::kCaptureBound)) &&
               RecordCapture::Capturing();
    }

    // One message through the pipe (scripted::Send). False when the program
    // took none (no recording, or a real-time recording that does not capture).
    bool Send(uint8_t status, uint8_t key, uint8_t velocity = recording_shell::kVelocity) {
        if (GetPrefStepRecording() != recording_shell::kStepMode && !RecordCapture::Capturing()) return false;
        return scripted::Send(*app, keyboard, status, key, velocity);
    }
    // A chord played: every key down, then every key up. In real time the
    // keys are held for an eighth.
    // True when the program took every message.
    bool Play(const std::vector<uint8_t>& keys) {
        bool taken = true;
        for (uint8_t key : keys)
            taken &= Send(recording_shell::kNoteOn, key);
        if (GetPrefStepRecording() != recording_shell::kStepMode) HoldKeys();
        for (uint8_t key : keys)
            taken &= Send(recording_shell::kNoteOff, key, 0);
        return taken;
    }
    void HoldKeys() { scripted::Hold(*app); }

    // A character typed in the score view (digits choose the note value, "r"
    // swaps note and rest, "s", "f", "n" the accidentals, "a", "e", "p" the
    // tools, the space bar the playback toggle).
    void Type(char key) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(view, &event);
    }
    // A key pressed in the score view, accelerators included (the frame's
    // filter turns them into commands).
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view, &event);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(view, &release);
    }
    // A zoom chosen in the tool bar's box, as the user does, when it is enabled.
    bool ChooseZoom(int index) {
        QComboBox* box = DefaultToolbar::Instance()->ZoomCombo();
        if (!box->isEnabled()) return false;
        box->setCurrentIndex(index);
        emit box->activated(index);
        return true;
    }
    // A page chosen in the tool bar's page box when it is enabled; the view
    // is scrolled to its bottom either way (the scroll bar always works).
    bool ChoosePage(int number) {
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum());
        QComboBox* box = DefaultToolbar::Instance()->PageCombo();
        if (!box->isEnabled() || number > box->count()) return false;
        box->setCurrentIndex(number - 1);
        emit box->activated(number - 1);
        return true;
    }
    // Shows the stems' handles and clicks the first one; a click that misses
    // its small square selects it as a selection does. True when a handle
    // of a stem is selected.
    bool SelectFirstStemHandle() {
        // The command shows or hides the stems' handles: an earlier test may
        // have left them shown.
        if (app->EvaluateCommand(kCmdHandlesStems).checked != std::optional<bool>(true))
            RunCommand(kCmdHandlesStems);
        view->UpdateNow();
        ControlPoint* first = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            if (!first) first = handle;
        });
        if (!first) return false;
        const Rect bounds = first->GetBounds(view->GetPort());
        PressAndRelease(
            view, PageToDevice(view, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
        if (!first->IsSelected()) first->SetSelected(true, view);
        return first->IsSelected();
    }

    // Every command a menu, the tool bar or a palette offers and that its
    // rule enables while the recording runs, but the stop, play and quit
    // commands, which end the recording or the program.
    void RunEveryEnabledCommand() {
        const std::set<int> ending = {kCmdStop, kCmdPlay, kCmdAppExit, kCmdFileClose};
        std::ostringstream ran;
        for (int command : recording_shell::EveryCommand()) {
            if (ending.count(command) || !app->EvaluateCommand(command).enabled) continue;
            ran << command << " ";
            RunCommand(command);
            Idle();
            if (child) frame->ActivateChild(child);
        }
        std::cout << "enabled while recording: " << ran.str() << "\n";
        EXPECT_TRUE(RecordCommands::Running());
    }

    // The view's character keys but the space bar (which stops), and the
    // keys that the frame turns into commands.
    void TypeEveryKey() {
        for (char key : std::string("12345678rRsfnaep\x1b"))
            Type(key);
        const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier},
            {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::AltModifier},
            {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_T, Qt::ControlModifier}, {Qt::Key_I, Qt::ControlModifier},
            {Qt::Key_B, Qt::ControlModifier}, {Qt::Key_J, Qt::ControlModifier},
            {Qt::Key_U, Qt::ControlModifier}, {Qt::Key_D, Qt::ControlModifier},
            {Qt::Key_G, Qt::ControlModifier}, {Qt::Key_F, Qt::ControlModifier}};
        for (const auto& [key, modifiers] : keys) {
            Press(key, modifiers);
            Idle();
        }
        EXPECT_TRUE(RecordCommands::Running());
    }

    // Whether a recording runs: a recording that has ended by itself (a
    // real-time recording whose score played out, a first note on the wrong
    // channel) or that a command ended is not stopped again: the stop button
    // would do nothing and the space bar would start playback.
    static bool Recording() { return RecordCommands::Running() || gRecording; }
    // Playback that runs though the test did not start it (the space bar or
    // the audio palette's command after the recording had ended) is stopped
    // with the stop button, as the user does; true when there was some.
    bool StopPlayback() {
        if (!gPlaying && !TaskPlay::Instance().Active()) return false;
        PressStop();
        Idle();
        return true;
    }

    // Ends the recording; with Ending::Stop, afterStop looks at what was
    // written before the Undo.
    void End(recording_shell::Ending ending, const std::function<void()>& afterStop = {}) {
        const bool recording = Recording();
        switch (ending) {
        case recording_shell::Ending::Stop:
            if (recording) PressStop();
            Idle();
            if (afterStop) afterStop();
            break;
        case recording_shell::Ending::StopThenUndo:
            if (recording) PressStop();
            RunCommand(kCmdEditUndo);
            Idle();
            return;
        case recording_shell::Ending::StopThenErase:
            if (recording) PressStop();
            Press(Qt::Key_Delete);
            Idle();
            break;
        case recording_shell::Ending::SpaceThenErase:
            if (recording) Type(' ');
            Press(Qt::Key_Delete);
            Idle();
            break;
        case recording_shell::Ending::StopThenOpen: {
            const QString other = folder.filePath("other.zun");
            QFile::remove(other);
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"), other));
            CZunaWinApp::SetOpenPathChooser([other] { return other; });
            if (recording) PressStop();
            RunCommand(kCmdFileOpen);
            Idle();
            EXPECT_NE(frame->ActiveChild(), child.data()) << "the other score opened";
            opened = frame->ActiveChild();
            EXPECT_EQ(Fault(), nullptr) << "the other score";
            ASSERT_TRUE(child);
            frame->ActivateChild(child);
            Idle();
            break;
        }
        case recording_shell::Ending::StopThenClose:
            if (recording) PressStop();
            child->close();
            Idle();
            ASSERT_TRUE(child) << "the score is not closed without its changes kept or given up";
            break;
        }
        EXPECT_TRUE(RunCommand(kCmdEditUndo));
        Idle();
    }

    int PageBoxCount() { return DefaultToolbar::Instance()->PageCombo()->count(); }
    int ShownPage() { return view->GetPage() ? view->GetPage()->GetNumber() : 0; }
    // Saved bytes of the current document.
    std::vector<uint8_t> Bytes() { return ScoreFixture::SaveBytes(); }
    const char* Fault() { return DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()); }

    QTemporaryDir folder;
    std::unique_ptr<SynthOutput> synth;
    int keyboard = -1;
    QTimer dialogCloser;
    QPointer<CZunaWinView> view;
    QPointer<ui::ChildFrame> child;
    QPointer<ui::ChildFrame> opened; // the score "Ouvrir" opened
    Document* document = nullptr;
};
