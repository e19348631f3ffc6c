#pragma once

#include <atomic>
#include <functional>
#include <memory>

class Document;
class Measure;
class SoundPort;
class WinClock;
class WindowZuna;
class ZunaClock;

// One playback: Prepare gathers the output port, a clock with the player's
// dealer and prepares the player (programs and volumes are sent then); Start
// starts the clock and the player; Stop ends it all in an order that leaves
// nothing behind: the clock's thread is stopped and waited for first, so that
// no tick runs any more, then every device is silenced (no note can hang),
// and only then are the port, the clock, the dealer and the player deleted.
// All three run on the main thread; the program has one task (Instance).
class TaskPlay {
public:
    using PortMaker = std::function<std::unique_ptr<SoundPort>()>;

    static TaskPlay& Instance();
    ~TaskPlay();

    // Nothing happens when a playback is prepared already.
    void Prepare(Document* document, WindowZuna* window);
    // Plays from the start measure (null: the first measure).
    void Start(Measure* startMeasure);
    // Ends a prepared or running playback; nothing happens without one.
    void Stop();

    bool Prepared() const { return _clock != nullptr; }
    bool Active() const { return _active.load(); }
    WindowZuna* Window() const { return _window; }
    // The port of the prepared playback (null without one), main thread only.
    SoundPort* Port() const { return _port.get(); }
    Document* GetDocument() const { return _document; }
    // The player has played everything (or there is nothing to play).
    bool Finished() const;
    // No device of the port can sound (said to the user once).
    bool Silent() const { return _silent; }
    // The clock's thread runs without the real-time priority it asked for
    // (said to the user once): on a busy machine notes may come late.
    bool RealTimeRefused() const;
    // The metronome is on without a port (said to the user at every start).
    bool MetronomeWithoutPort() const;

    // The port of each playback, by default the machine's MIDI output;
    // tests give a port of their own.
    static void SetPortMaker(PortMaker maker);

private:
    TaskPlay() = default;

    WindowZuna* _window = nullptr;
    Document* _document = nullptr;
    std::unique_ptr<SoundPort> _port;
    std::unique_ptr<ZunaClock> _dealer;
    std::unique_ptr<WinClock> _clock;
    std::atomic<bool> _active{false};
    bool _silent = false;
};
