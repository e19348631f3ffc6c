/*
 * Carries a recording from open port to written notes. The constructor installs the port, builds
 * the real-time clock chain if the mode needs it and opens the edit; Start then hands over to a
 * step entry or to the shared recorder and player. In step time Poll writes notes as they arrive,
 * while in real time the score waits until End has halted the clock. _started and _ended gate the
 * calls: polling does nothing outside the span between them, and End tears down in an order set by
 * who points to whom.
 */
#include "midi/TaskInput.h"

#include "display/WindowZuna.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemRoom.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/WinClock.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaPlay.h"
#include "model/structure/document/Measure.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

namespace {
TaskInput::PortMaker gRecordPortMaker;

// The measure playback starts from: the caret's when it lies before the record start.
Measure* PlayStart(Document* document, Measure* playFrom) {
    // Without a bounded range the caller's measure goes through unchanged, null included. With a
    // range starting at measure 5, a caret in measure 3 plays from 3, while a caret in 8 or no
    // caret plays from 5. A start number that no measure carries falls back to playFrom.
    RecordRange::Values range;
    if (!RecordRange::Bounded(document, range)) return playFrom;
    for (Measure* measure : DocumentMeasures(document))
        if (measure->GetNumber() == range.startMeasure)
            return playFrom && playFrom->GetNumber() < range.startMeasure ? playFrom : measure;
    return playFrom;
}
} // namespace

TaskInput::TaskInput(Document* document, WindowZuna* window, Mode mode)
    : _document(document), _window(window), _mode(mode) {
    // Install comes before Instance, so that _port is the port the maker supplied.
    if (gRecordPortMaker) WinMidiPort::Install(gRecordPortMaker());
    _port = WinMidiPort::Instance();
    if (_mode == Mode::RealTime) {
        _playDealer = std::make_unique<ZunaClock>(ZunaPlay::Instance());
        _inputDealer = std::make_unique<ZunaClockIn>();
        // The clock takes raw pointers to both dealers, so they are made before it and must
        // outlive it.
        _clock = std::make_unique<WinClock>(ZunaPlay::kResolution, 1, _playDealer.get(), _inputDealer.get());
        ZunaPlay::Instance()->Prepare(document, _port, _clock.get(), ZunaPlay::kResolution);
    }
    _window->MakeCurrent();
    // Stays open until End calls EndEdit, even when Start is refused or never called.
    MemoryManager::Instance()->BeginExclusiveEdit();
}

TaskInput::~TaskInput() {
    End();
}

void TaskInput::SetPortMaker(PortMaker maker) {
    gRecordPortMaker = std::move(maker);
}

ZunaInput::Refusal TaskInput::Start(MeasureStaff* caretCell, Measure* playFrom) {
    // None is also the answer when a call does nothing, so Running tells whether a recording is
    // under way.
    if (_started || _ended) return ZunaInput::Refusal::None;
    if (_mode == Mode::StepTime) {
        _step = std::make_unique<StepInput>();
        _step->SetPort(_document, _port);
        const auto refusal =
            ZunaInput::Refusal(_step->Start(caretCell, _window->GetPort(), _window->GetSheet()));
        _started = refusal == ZunaInput::Refusal::None;
        // Poll, WrongChannel and End choose their path by _step, so a refused entry must not stay
        // behind. _started is still false, and Start may be tried again.
        if (!_started) _step.reset();
        return refusal;
    }
    ZunaInput* recorder = ZunaInput::Instance();
    recorder->Prepare(_document, _port);
    const ZunaInput::Refusal refusal = recorder->Start(caretCell);
    if (refusal != ZunaInput::Refusal::None) return refusal;
    // The range is armed before the clock starts, so that it is in place at the first tick.
    RecordCapture::Arm(recorder->Range());
    _clock->Start();
    _clock->RecordOn();
    _clock->PlayOn();
    ZunaPlay::Instance()->Start(_clock->GetTime(), PlayStart(_document, playFrom));
    _started = true;
    return refusal;
}

bool TaskInput::Poll() {
    if (!_started || _ended) return false;
    if (_step) {
        const bool wrote = _step->Poll(_window->GetPort(), _window->GetSheet());
        // Once one message has written something, _changed stays true for End to return, whatever
        // later messages do.
        _changed |= wrote;
        return wrote;
    }
    ZunaInput::Instance()->Poll();
    return false;
}

bool TaskInput::WrongChannel() const {
    if (_step) return _step->WrongChannel();
    // End destroys the recorder, so Exists is asked before Instance.
    return _mode == Mode::RealTime && ZunaInput::Exists() && ZunaInput::Instance()->WrongChannel();
}

bool TaskInput::TakeDroppedAfterEnd() {
    // End drops the step entry, after which this answers false; ask before ending.
    return _step && _step->TakeDroppedAfterEnd();
}

int32_t TaskInput::DroppedInput() const {
    // Reads 0 after End, which clears _port, so a caller who wants the count must take it earlier.
    return _port ? _port->DroppedInput() : 0;
}

bool TaskInput::WantsEnd() const {
    if (!_started || _ended) return false;
    if (WrongChannel()) return true;
    return _mode == Mode::RealTime && RecordCapture::Stopped() && ZunaPlay::Exists() &&
           ZunaPlay::Instance()->Finished();
}

bool TaskInput::End() {
    if (_ended) return _changed;
    // Set before the work, so that a second call, the destructor's included, returns the stored
    // result and closes the edit just once.
    _ended = true;
    // The recording is written, and its step closed, in its own window and
    // its document's pool, also when another window has become current.
    WindowZuna* current = WindowZuna::instance;
    if (current != _window) _window->MakeCurrent();
    if (_step) {
        _step->Finish(_window->GetPort(), _window->GetSheet());
        _step.reset();
    } else if (_mode == Mode::RealTime) {
        if (ZunaInput::Exists()) ZunaInput::Instance()->Close();
        // No tick runs once the clock has been halted: the recording can be
        // written and the port, the dealers and the player can go.
        if (_clock) {
            _clock->RecordOff();
            _clock->PlayOff();
            _clock->Halt();
        }
        if (_port) _port->Reset();
        if (_started && ZunaInput::Exists())
            _changed = ZunaInput::Instance()->WriteRecording(_window->GetPort(), _window->GetSheet());
        ZunaInput::Destroy();
        RecordCapture::Disarm();
        // The clock goes before the dealers it points to, and the player after the dealer that was
        // made with it.
        _clock.reset();
        _playDealer.reset();
        _inputDealer.reset();
        ZunaPlay::Destroy();
    }
    WinMidiPort::Destroy();
    _port = nullptr;
    // The recorded notes keep their ink on the paper: the systems of a page
    // they reach off move for them, the texts by their music with them.
    if (Document* document = _window->GetDocument()) {
        // Made before the systems move, so that the texts can follow from their old places. This
        // still lies inside the open edit, so Undo takes the moves back too.
        PageTextsByTheMusic texts(_window->GetPort(), _window->GetSheet(), document);
        if (KeepSystemsOnThePaper(_window->GetPort(), document)) {
            texts.Follow();
            _window->SetNeedsFullRedraw(true);
        }
    }
    MemoryManager::Instance()->EndEdit();
    if (current && current != _window) current->MakeCurrent();
    return _changed;
}
