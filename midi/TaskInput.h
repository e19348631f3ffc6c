#pragma once

#include "midi/ZunaInput.h"

#include <cstdint>
#include <functional>
#include <memory>

class Document;
class Measure;
class MeasureStaff;
class StepInput;
class WinClock;
class WinMidiPort;
class WindowZuna;
class ZunaClock;

// One MIDI recording from start to end, in the mode chosen when it is made
// (the mode is kept for the task's life). In real time it makes the port, a
// clock with the player's and the recorder's dealers and the player, which
// plays the score with the metronome and marks the record range; in step time
// only the port and the step entry. Everything from the task's construction
// to its end is one edit step, so one Undo takes the whole recording back;
// a recording that writes nothing leaves the score as it was. Ending stops
// the input thread and the clock's thread and waits for both before the
// port, the clock and the player go and before the recording is written.
// The task keeps the window, not its port or sheet, and reads them at each
// use; its step is opened and closed in the pool of the window's document,
// with the window current, whichever window is current when it ends. Main
// thread only.
class TaskInput {
public:
    enum class Mode { RealTime, StepTime };
    using PortMaker = std::function<WinMidiPort*()>;

    // The window must outlive the task.
    TaskInput(Document* document, WindowZuna* window, Mode mode);
    ~TaskInput();
    TaskInput(const TaskInput&) = delete;
    TaskInput& operator=(const TaskInput&) = delete;

    // Starts the recorder (and in real time the clock and the player, from
    // playFrom when it lies before the record start, else from the start
    // measure); a refusal leaves nothing running.
    ZunaInput::Refusal Start(MeasureStaff* caretCell, Measure* playFrom);
    // One queued message; true when the score changed (step time).
    bool Poll();
    // The recording asks to end: the first message came on the wrong channel,
    // or in real time the range has been played through and the player has
    // nothing left to play.
    bool WantsEnd() const;
    bool WrongChannel() const;
    // Step time: keys were played after entry passed the range end and were
    // dropped; true once per recording.
    bool TakeDroppedAfterEnd();
    // Messages of the keyboard that the full input queue dropped so far.
    int32_t DroppedInput() const;
    // Ends everything and writes a real-time recording; true when the score
    // changed. Runs once (the destructor calls it too).
    bool End();

    Mode GetMode() const { return _mode; }
    // Started and not yet ended.
    bool Running() const { return _started && !_ended; }
    // The port of each recording; by default the machine's MIDI output.
    static void SetPortMaker(PortMaker maker);

private:
    Document* _document;
    WindowZuna* _window;
    Mode _mode;
    WinMidiPort* _port = nullptr;
    std::unique_ptr<ZunaClock> _playDealer;
    std::unique_ptr<ZunaClockIn> _inputDealer;
    std::unique_ptr<WinClock> _clock;
    std::unique_ptr<StepInput> _step;
    bool _started = false;
    bool _ended = false;
    bool _changed = false;
};
