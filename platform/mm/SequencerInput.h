#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct _snd_seq;

// The program's MIDI input: an ALSA sequencer client with one writable port,
// "Zuna entrée", to which any keyboard or software keyboard connects (the
// chosen input device, when it names a readable port, is connected at once).
// A thread of its own reads the port and hands each note message to the
// callback as three bytes (status, key, velocity; a note-on of velocity 0
// stays one) with the time it came at: other events (real-time messages,
// system exclusive, port announcements) are not passed on. Close stops and
// joins that thread: once it returns, the callback runs no more and what it
// uses may go.
//
// A message's time is the moment it reached the port, in the units of the
// monotonic clock (MonotonicTime::Units), not the moment the thread got round
// to reading it: the sequencer stamps each event on arrival (the port's
// events are stamped in real time by a queue of the client's own, started
// when the port opens); where it cannot, the thread stamps it as it reads it.
// A recording then writes the notes as they were played, however late a
// loaded machine reads them.
//
// For trying the recording on a machine without a sequencer, the environment
// variable ZUNA_DEBUG_MIDI_INPUT may name a pipe: the reading thread then
// takes raw three-byte note messages from it instead of the sequencer, and
// hands them to the callback the same way, each stamped as it is read. A
// message may carry the time it was played at, as a keyboard's port stamps
// it: the stamp (kStampStatus, then the time in units in five 7-bit data
// bytes, lowest first) goes just before the message it stamps.

class SequencerInput {
public:
    using Callback = std::function<void(uint32_t message, int32_t time)>;
    // The pipe's stamp: an undefined system common status, which no
    // keyboard sends, then the stamp's data bytes.
    static constexpr uint8_t kStampStatus = 0xF4;
    static constexpr int kStampDataBytes = 5;
    static constexpr int kStampBitsPerByte = 7;

    SequencerInput() = default;
    ~SequencerInput() { Close(); }
    SequencerInput(const SequencerInput&) = delete;
    SequencerInput& operator=(const SequencerInput&) = delete;

    // Opens the client and its port and starts reading; false when the
    // machine has no sequencer. Device: an index among ReadableDevices, or
    // any other value for none.
    bool Open(int device, Callback callback);
    void Close();
    bool IsOpen() const { return _seq != nullptr; }

    // The sequencer can be opened on this machine.
    static bool Available();
    // The readable ports of other clients, by client and port number, "client: port".
    static std::vector<std::string> ReadableDevices();

private:
    void Run();

    void RunDebugFeed();
    // A sequencer event's arrival time in monotonic units: its real-time
    // stamp on the port's queue, or the present when it carries none.
    int32_t ArrivalTime(const void* event) const;
    // Starts the queue that stamps the port's events on arrival; false when
    // the sequencer gives none (events are then stamped as they are read).
    bool StartStampingQueue();

    _snd_seq* _seq = nullptr;
    int _debugFd = -1;
    int _port = -1;
    int _queue = -1;
    // The monotonic time, in nanoseconds, at which the stamping queue started.
    int64_t _queueStart = 0;
    Callback _callback;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
