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
// stays one): other events (real-time messages, system exclusive, port
// announcements) are not passed on. Close stops and joins that thread: once
// it returns, the callback runs no more and what it uses may go.
//
// For trying the recording on a machine without a sequencer, the environment
// variable ZUNA_DEBUG_MIDI_INPUT may name a pipe: the reading thread then
// takes raw three-byte note messages from it instead of the sequencer, and
// hands them to the callback the same way.

class SequencerInput {
public:
    using Callback = std::function<void(uint32_t message)>;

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

    _snd_seq* _seq = nullptr;
    int _debugFd = -1;
    int _port = -1;
    Callback _callback;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
