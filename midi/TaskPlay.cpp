/*
 * Plays a document through a port, a clock and the shared player, which Prepare wires together and
 * Stop takes apart. _clock doubles as the sign that a playback is prepared: Start needs it, a
 * second Prepare is turned away by it, and Stop does nothing without it. The queries can be asked
 * at any stage, since they check that the clock or player exists.
 */
#include "midi/TaskPlay.h"

#include "midi/PlayCounter.h"
#include "midi/PlayPosition.h"
#include "midi/WinClock.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaPlay.h"

namespace {
TaskPlay::PortMaker gPortMaker;

std::unique_ptr<SoundPort> MakePlaybackPort(bool& silent) {
    if (gPortMaker) {
        // A port from the maker counts as audible without being asked.
        silent = false;
        return gPortMaker();
    }
    auto port = std::make_unique<WinMidiPort>();
    silent = !port->Audible();
    return port;
}
} // namespace

TaskPlay& TaskPlay::Instance() {
    static TaskPlay task;
    return task;
}

TaskPlay::~TaskPlay() {
    Stop();
}

void TaskPlay::SetPortMaker(PortMaker maker) {
    gPortMaker = std::move(maker);
}

void TaskPlay::Prepare(Document* document, WindowZuna* window) {
    // The first document and window stay until Stop; a new playback needs Stop before Prepare.
    if (Prepared()) return;
    _window = window;
    _document = document;
    _port = MakePlaybackPort(_silent);
    _dealer = std::make_unique<ZunaClock>(ZunaPlay::Instance());
    _clock = std::make_unique<WinClock>(ZunaPlay::kResolution, 1, _dealer.get());
    ZunaPlay::Instance()->Prepare(document, _port.get(), _clock.get(), ZunaPlay::kResolution);
}

void TaskPlay::Start(Measure* startMeasure) {
    if (!Prepared() || _active) return; // never a second clock for one playback
    _clock->PlayOn();
    _clock->Start();
    _active = true;
    // The player is given the clock's time, so the clock is started first.
    ZunaPlay::Instance()->Start(_clock->GetTime(), startMeasure);
}

bool TaskPlay::Finished() const {
    return ZunaPlay::Exists() && ZunaPlay::Instance()->Finished();
}

bool TaskPlay::RealTimeRefused() const {
    return _clock && _clock->RealTimeRefused();
}

bool TaskPlay::MetronomeWithoutPort() const {
    return ZunaPlay::Exists() && ZunaPlay::Instance()->MetronomeWithoutPort();
}

void TaskPlay::Stop() {
    if (!Prepared()) return;
    _active = false;
    // No tick may run once the clock has been halted: the port, the dealer
    // and the player can then go safely.
    _clock->Halt();
    _port->Reset();
    _port.reset();
    _clock.reset();
    _dealer.reset();
    ZunaPlay::Destroy();
    // The position is cleared after the player is gone, so that no playing can set it again.
    PlayPosition::Clear();
    _window = nullptr;
    _document = nullptr;
}
