#pragma once

#include "midi/ClockDealer.h"
#include "midi/EventList.h"
#include "midi/RecordRange.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class DocStaff;
class Document;
class GraphicPort;
class MeasureStaff;
class SequencerInput;
class WinMidiPort;
class WindowSheet;
struct PortInputEntry;

// The real-time recorder. While the score plays, the MIDI input's thread
// queues every note message that arrives inside the record range in the
// port's input queue, with the clock time the input stamped it with as it
// reached the port (a note is where it was played, however late the thread
// or the idle passes take it); the idle pass moves one
// message per call (Poll) into the recorder's event list, on the main thread
// only. The player marks the range on the clock's thread through
// RecordCapture; the recorder takes the end over on the main thread, ending
// the keys still held at the end point. When the recording ends,
// WriteRecording quantises and pairs the events into chords, rests, ties and
// tuplets and writes them into the record range of the recorded staff's
// entry voice, replacing what that voice held there.
class ZunaInput {
public:
    // Why Start refused (the caller tells the user and ends the recording).
    // NoSequencer: the machine has no MIDI sequencer at all; BadInputPort:
    // the chosen input device cannot be opened; MultiMeasureRest: the record
    // range meets a multi-measure rest, which holds no music.
    enum class Refusal { None, NoArmedStaff, NoStartMeasure, NoSequencer, BadInputPort, MultiMeasureRest };
    // Opens the MIDI input with the callback that hands each message on with
    // the clock time it came at; false when it cannot. Tests give their own;
    // by default the sequencer's input port.
    using InputOpener =
        std::function<bool(int device, std::function<void(uint32_t message, int32_t time)> callback)>;

    ZunaInput();
    ~ZunaInput();
    ZunaInput(const ZunaInput&) = delete;
    ZunaInput& operator=(const ZunaInput&) = delete;

    static ZunaInput* Instance();
    static bool Exists();
    static void Destroy();
    static void SetInputOpener(InputOpener opener);

    // Stores the document and the port and empties the port's queue and the events.
    void Prepare(Document* document, WinMidiPort* port);
    // Reads the settings, chooses the staff (the caret's cell may be null),
    // bounds the record range, opens the input and sets the MIDI thru.
    Refusal Start(MeasureStaff* caretCell);
    // Moves at most one queued message into the events; takes the end of the
    // range over once the queue is empty.
    void Poll();
    // The first note message came on another channel than the recording setting.
    bool WrongChannel() const { return _wrongChannel; }
    // Stops the input thread and waits for it (before the clock and port go).
    void Close();
    // Writes the recording into the score; false when nothing was changed.
    bool WriteRecording(GraphicPort* port, WindowSheet* sheet);

    const EventList& Events() const { return _events; }
    DocStaff* RecordStaff() const { return _recordStaff; }
    const RecordRange::Values& Range() const { return _range; }

    // The message texts of the refusals, in French; the shell says that of a
    // multi-measure rest from the string table (RestHoldsNoMusic::kMessage),
    // as every door the rule refuses says it.
    static const char* RefusalText(Refusal refusal);

private:
    void RecordEvent(const PortInputEntry& entry);
    void KeepEarlyKey(const PortInputEntry& entry);
    void TakeEarlyKeys();
    void TakeStop();
    void EndHeldKeysAt(int32_t time);
    // Messages were dropped: every key held ends at that input time.
    void EndHeldKeysAfterDrop(int32_t entryTime);
    int HeldKeyCount() const;

    Document* _document = nullptr;
    WinMidiPort* _port = nullptr;
    DocStaff* _recordStaff = nullptr;
    RecordRange::Values _range;
    std::unique_ptr<SequencerInput> _input;
    bool _inputOpen = false;
    uint8_t _channel = kNoChannel;
    bool _wrongChannel = false;
    bool _stopTaken = false;
    int32_t _lastTime = 0;
    // The input time of the last message taken from the queue, of any channel.
    int32_t _lastEntryTime = 0;
    EventList _events;
    std::array<uint8_t, 128> _held{};
    // The velocity of each key struck before the start point and still held (0: none).
    std::array<uint8_t, 128> _early{};

    static constexpr uint8_t kNoChannel = 100;
};

// The recording's clock dealer: the input is timed by the stamps the input
// gives its messages, so the ticks need nothing.
class ZunaClockIn : public ClockDealer {
public:
    void Tick(int32_t, int32_t) override {}
};
