#pragma once

// A recording made by the command sweep and the random session as the
// musician makes it: the score's first staff armed when none is, a range
// typed into the transport bar, "enr" pressed, a few chords played on a
// keyboard that reaches the program through its MIDI input thread (the pipe
// that ZUNA_DEBUG_MIDI_INPUT names stands for the sequencer), each key at a
// velocity of its own, then the stop button. What was played is handed back,
// key by key, for the velocity check (VelocityLedger.h). The steps a
// musician takes (the range typed, a key sent through the pipe, idle passes
// until the program took it) are the recording fixture's too (RecordingShell.h).
// In real time each message carries the time it is played at, counted from
// the start of the record range, as a keyboard's port stamps it on arrival:
// a loaded machine that sends or reads it late records the same notes.
#include "app/BasePalette.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/RecordCommands.h"
#include "app/TransportBar.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/MonotonicTime.h"
#include "platform/mm/SequencerInput.h"
#include "platform/mm/SynthOutput.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/HangBound.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace scripted {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr int16_t kStepMode = 1;
constexpr int16_t kRealTimeMode = 0;
// How long a message may take through the input thread, and a real-time
// recording to reach its start, before the recording is given up: bounds
// that tell a hang from a slow machine (support/HangBound.h).
constexpr auto kMessageBound = kHangBound;
constexpr auto kCaptureBound = kHangBound;
constexpr auto kIdlePause = std::chrono::milliseconds(2);
// How long a key is held in real time: long enough to be written as a note.
constexpr auto kHeld = std::chrono::milliseconds(250);
using ClockUnits = std::chrono::duration<int64_t, std::ratio<1, MonotonicTime::kUnitsPerSecond>>;
constexpr auto kHeldUnits = int32_t(std::chrono::duration_cast<ClockUnits>(kHeld).count());
constexpr int kSynthRate = 24000;
constexpr int kSynthBlock = 100;

// The chords to play, each key with its velocity.
using Chord = std::vector<std::pair<uint8_t, uint8_t>>;

// What a recording asks: its mode, its range of whole measures, the digit
// typed in the view first (the note value of step entry; none when 0) and its chords.
struct Script {
    int16_t mode = kStepMode;
    char valueKey = 0;
    int firstMeasure = 1;
    int lastMeasure = 1;
    std::vector<Chord> chords;
};

// Idle passes of the app until the condition holds; false when it does not within the bound.
inline bool IdleUntil(CZunaWinApp& app, const std::function<bool()>& condition, std::chrono::seconds bound) {
    const auto limit = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        app.OnIdle(0);
        std::this_thread::sleep_for(kIdlePause);
    }
    return true;
}

// Idle passes while the keys are held in real time.
inline void Hold(CZunaWinApp& app) {
    const auto until = std::chrono::steady_clock::now() + kHeld;
    while (std::chrono::steady_clock::now() < until) {
        app.OnIdle(0);
        std::this_thread::sleep_for(kIdlePause);
    }
}

// The record range as the user types it into the transport bar: end first,
// then start, then end again, each box confirmed.
inline void TypeRange(TransportBar& bar, int startMeasure, int startBeat, int endMeasure, int endBeat) {
    const std::pair<TransportBar::Box, int> boxes[] = {
        {TransportBar::kEndMeasure, endMeasure},     {TransportBar::kEndBeat, endBeat},
        {TransportBar::kStartMeasure, startMeasure}, {TransportBar::kStartBeat, startBeat},
        {TransportBar::kEndMeasure, endMeasure},     {TransportBar::kEndBeat, endBeat}};
    for (const auto& [box, value] : boxes) {
        bar.Edit(box)->setText(QString::number(value));
        bar.Validate(box, true);
    }
}

// Idle passes until the clock reaches the time (in clock units).
inline void IdleUntilTime(CZunaWinApp& app, int32_t time) {
    while (MonotonicTime::Units() < time) {
        app.OnIdle(0);
        std::this_thread::sleep_for(kIdlePause);
    }
}

// A message's bytes as the keyboard's pipe takes them: with a time, the
// stamp that gives it that time goes first.
inline std::vector<uint8_t> MessageBytes(uint8_t status, uint8_t key, uint8_t velocity,
                                         std::optional<int32_t> time = {}) {
    std::vector<uint8_t> bytes;
    if (time) {
        bytes.push_back(SequencerInput::kStampStatus);
        auto left = uint32_t(*time);
        for (int i = 0; i < SequencerInput::kStampDataBytes; ++i) {
            bytes.push_back(uint8_t(left & 0x7F));
            left >>= SequencerInput::kStampBitsPerByte;
        }
    }
    bytes.insert(bytes.end(), {status, key, velocity});
    return bytes;
}

// One message through the keyboard's pipe, stamped with the time when one is
// given: the input thread reads it and queues it, then the idle passes take
// it. False when the program took none; bytes the thread did not read in time
// are dropped.
inline bool Send(CZunaWinApp& app, int pipe, uint8_t status, uint8_t key, uint8_t velocity,
                 std::optional<int32_t> time = {}) {
    if (!RecordCommands::Running() || !WinMidiPort::Exists()) return false;
    const std::vector<uint8_t> bytes = MessageBytes(status, key, velocity, time);
    if (write(pipe, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return false;
    const auto limit = std::chrono::steady_clock::now() + kMessageBound;
    for (;;) {
        int unread = 0;
        ioctl(pipe, FIONREAD, &unread);
        if (unread == 0 && WinMidiPort::Exists() && !WinMidiPort::Instance()->IsInputEmpty()) break;
        if ((unread == 0 && RecordCapture::Stopped()) || std::chrono::steady_clock::now() > limit) {
            uint8_t left[64];
            while (read(pipe, left, sizeof left) > 0) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return IdleUntil(
        app, [] { return !WinMidiPort::Exists() || WinMidiPort::Instance()->IsInputEmpty(); }, kMessageBound);
}

// The keyboard's pipe and the sound port the recording task makes, for the
// life of a test.
class Keyboard {
public:
    explicit Keyboard(const QString& folder) {
        synth = SynthOutput::ToFile((folder + "/recorded.wav").toStdString(), kSynthRate, kSynthBlock);
        TaskInput::SetPortMaker([this] { return new WinMidiPort(*synth); });
        const QByteArray pipe = (folder + "/keyboard").toLocal8Bit();
        // Kept open for reading too, so that the input thread never sees its writer go.
        if (mkfifo(pipe.constData(), 0600) == 0) fd = open(pipe.constData(), O_RDWR | O_NONBLOCK);
        setenv("ZUNA_DEBUG_MIDI_INPUT", pipe.constData(), 1);
        ZunaInput::SetInputOpener({});
        StepInput::SetInputOpener({});
    }
    ~Keyboard() {
        unsetenv("ZUNA_DEBUG_MIDI_INPUT");
        if (fd >= 0) close(fd);
        TaskInput::SetPortMaker({});
        RecordRange::Reset();
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The recording of the script into the window, on the app's idle passes;
    // the velocity each key was played at, empty when nothing was taken.
    std::map<int, int> Record(CZunaWinApp& app, CZunaWinView& view, const Script& script) {
        std::map<int, int> played;
        if (fd < 0 || !Arm(view)) return played;
        SetPrefMidiInChannel(1);
        SetPrefMetronomeOn(0);
        SetPrefCountInMeasures(0);
        SetPrefStepRecording(script.mode);
        // The range is typed into the transport palette once it is on the
        // screen: showing it the first time fills it from the score, which
        // would write over a range typed into it before.
        CMainFrame* frame = app.m_pMainFrame.data();
        const BasePalette* audio = frame->Palette(CMainFrame::kAudio);
        if (audio && !audio->isVisible()) app.ExecuteCommand(kCmdShowTransport);
        TransportBar* bar = frame->Transport();
        if (!bar) return played;
        TypeRange(*bar, script.firstMeasure, 1, script.lastMeasure, BeatsOf(view, script.lastMeasure));
        if (script.valueKey) {
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(script.valueKey)));
            QApplication::sendEvent(&view, &typed);
        }
        bar->RecordButton()->click();
        app.OnIdle(0);
        const bool capturing =
            script.mode == kStepMode ||
            (IdleUntil(
                 app, [] { return RecordCapture::Capturing() || !RecordCommands::Running(); },
                 kCaptureBound) &&
             RecordCapture::Capturing());
        // In real time the chords follow each other from the start of the
        // range, each held for kHeld; each message is sent once its time has
        // come, stamped with that time.
        const bool realTime = script.mode == kRealTimeMode;
        int32_t at = RecordCapture::StartTime();
        const auto stamp = [&]() -> std::optional<int32_t> {
            if (!realTime) return std::nullopt;
            IdleUntilTime(app, at);
            return at;
        };
        if (RecordCommands::Running() && capturing)
            for (const Chord& chord : script.chords) {
                // A key counts as played once its note-on is taken: a
                // real-time recording that reaches its end while the key is
                // held still writes it.
                bool taken = true;
                const std::optional<int32_t> struckAt = stamp();
                for (const auto& [key, velocity] : chord) {
                    const bool struck = Send(app, fd, kNoteOn, key, velocity, struckAt);
                    if (struck) played[key] = velocity;
                    taken &= struck;
                }
                at += kHeldUnits;
                const std::optional<int32_t> releasedAt = stamp();
                for (const auto& [key, velocity] : chord)
                    taken &= Send(app, fd, kNoteOff, key, 0, releasedAt);
                if (!taken) break;
            }
        if (RecordCommands::Running()) bar->StopButton()->click();
        app.OnIdle(0);
        return played;
    }

    // The first staff armed in its own step when no staff is, as the mixer's
    // record switch arms it; false when the window holds no staff.
    static bool Arm(CZunaWinView& view) {
        Document* document = view.WindowZuna::GetDocument();
        if (!document) return false;
        MemoryManager* manager = MemoryManager::Instance();
        manager->SetCurrentPool(view.GetPool());
        DocStaff* first = nullptr;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(document)) {
            if (staff->GetRecordOn() != 0) return true;
            if (!first) first = staff;
        }
        if (!first) return false;
        manager->BeginEdit();
        first->SetRecordOn(1);
        manager->EndEdit();
        return true;
    }

private:
    static int BeatsOf(CZunaWinView& view, int number) {
        for (Measure* measure : DocumentMeasures(view.WindowZuna::GetDocument()))
            if (measure->GetNumber() == number) return measure->GetBeats();
        return 1;
    }

    std::unique_ptr<SynthOutput> synth;
    int fd = -1;
};

} // namespace scripted
