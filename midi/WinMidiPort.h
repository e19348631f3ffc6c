#pragma once

#include "model/notes/SoundPort.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class SequencerOutputs;
class SynthOutput;

// One incoming short MIDI message with the clock time it came at.
// afterDrop: messages that came just before it were dropped (the queue was
// full), so the keys that the reader holds down may have been let go.
struct PortInputEntry {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    int32_t time = 0;
    bool afterDrop = false;
};

// The program's MIDI output: device -1 is the built-in synthesiser, devices 0
// to n-1 the ALSA sequencer's writable ports found when the port was made.
// A device number at or beyond n names a port that has vanished since it was
// chosen (unplugged): its messages go to the synthesiser instead. Messages to
// any other negative number are dropped. Every value is bounded
// before it is sent: a channel outside 1..16 or a program outside 1..128 sends
// nothing, keys outside 0..127 send nothing, velocities and volumes are held to
// 0..127, so that no data byte can ever read as a status byte. Reset silences
// every device (all notes and sounds off, sustain up on every channel). The
// port also holds the small queue through which the MIDI input hands incoming
// messages to the main thread (one producer, one consumer, no lock) and the
// MIDI-thru settings, which outlive the port.
//
// The playback and recording tasks make the port at their start and delete it
// at their end; the built-in synthesiser itself stays for the program's life.
class WinMidiPort : public SoundPort {
public:
    static constexpr int16_t kMapper = -1;
    static constexpr int16_t kNoPort = -10;
    // Room for a keyboard's bursts: every key of an 88-key keyboard pressed
    // and let go at once (176 messages) several times over, or some seconds
    // of fast playing while step entry writes on the main thread, which takes
    // one message per idle pass.
    static constexpr int kQueueSize = 1024;

    // The devices of the machine: the live synthesiser and the sequencer's ports.
    WinMidiPort();
    // A port whose device -1 is the given synthesiser and that has no other
    // device (rendering into a file, tests).
    explicit WinMidiPort(SynthOutput& synth);
    ~WinMidiPort() override;

    // The port singleton, made on first use (main thread only), and its end.
    static WinMidiPort* Instance();
    static bool Exists();
    static void Destroy();
    // A port made elsewhere (a file synthesiser in tests) becomes the
    // singleton, which then owns it; a former one is deleted.
    static void Install(WinMidiPort* port);

    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override;
    void SetVolume(int16_t device, uint8_t channel, int16_t volume) override;
    void SetProgram(int16_t device, uint8_t channel, uint8_t program) override;
    void SetPan(int16_t device, uint8_t channel, int16_t pan) override;
    void Reset() override;
    // On the built-in synthesiser: an inaudible strike (velocity 1) and its
    // release, so that the first note of the music finds its path ready.
    void WarmUp(int16_t device, uint8_t channel) override;
    // The panic command: the same silence, whether or not playback runs.
    void ResetAll() { Reset(); }

    // The number of sequencer devices (device numbers 0 .. count - 1).
    int DeviceCount() const;
    // Some device can sound: the synthesiser has an audio output or a sequencer port exists.
    bool Audible() const;

    // The MIDI-thru port (kNoPort: off) and channel (1..16), kept for the run of the program.
    static int16_t GetThruPort() { return gThruPort; }
    static void SetThruPort(int16_t port) { gThruPort = port; }
    static int16_t GetThruChannel() { return gThruChannel; }
    static void SetThruChannel(int16_t channel) { gThruChannel = channel; }

    // A volume or program change could not be sent since the last call.
    static bool TakeOutputFailure() { return gOutputFailed.exchange(false); }

    // The input queue: Push on the input thread (true when full: the newest
    // message is dropped and counted, nothing unread is overwritten),
    // getNextElement on the main thread (true when empty; the entry taken
    // says whether messages were dropped just before it).
    bool PushInput(const uint8_t message[3], int32_t time);
    bool getNextElement(PortInputEntry& entry);
    bool IsInputEmpty() const;
    void ClearInput();
    // Messages dropped because the queue was full, since the last ClearInput.
    int32_t DroppedInput() const { return _dropped.load(std::memory_order_relaxed); }
    // Main thread, with the queue found empty: messages were dropped after the
    // last entry taken (no later message carries the news); true once.
    bool TakeDropsAfterLast();

    // The MIDI input's callback: queues the message stamped with the clock
    // time while capturing (or with 0 in step time) and echoes notes to the
    // thru port on the thru channel, a note-off as a release (velocity 0).
    static void MidiInputCallback(uint32_t message, bool capturing, bool stepTime, int32_t time);

private:
    // Sends 2 or 3 bytes to the device; false when the device is missing or refused.
    bool SendBytes(int16_t device, const uint8_t* bytes, int length);

    SynthOutput* _synth = nullptr;
    std::unique_ptr<SequencerOutputs> _sequencer;
    // An entry as queued: the message, and the count of messages dropped
    // before it was pushed.
    struct QueuedInput {
        PortInputEntry entry;
        int32_t droppedBefore = 0;
    };

    std::array<QueuedInput, kQueueSize> _queue{};
    std::atomic<int16_t> _read{0};
    std::atomic<int16_t> _write{0};
    std::atomic<int32_t> _dropped{0};
    // The drops the reader has been told of (main thread only).
    int32_t _droppedSeen = 0;

    static std::atomic<int16_t> gThruPort;
    static std::atomic<int16_t> gThruChannel;
    static std::atomic<bool> gOutputFailed;
};
