#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct _snd_seq;
struct snd_midi_event;

// The MIDI output devices of the ALSA sequencer: every port that other
// programs may write to (synthesisers, interfaces, keyboards), in a stable
// order by client and port number, each named "client: port". Device i of the
// list is output device i of the program. A machine without a sequencer
// (no /dev/snd/seq) simply has no devices. Sends may come from several
// threads; one lock, held for a single event, serialises them.
class SequencerOutputs {
public:
    struct Device {
        int client = 0;
        int port = 0;
        std::string name;
    };

    // Opens a sequencer client with one source port; empty when it cannot.
    SequencerOutputs();
    ~SequencerOutputs();
    SequencerOutputs(const SequencerOutputs&) = delete;
    SequencerOutputs& operator=(const SequencerOutputs&) = delete;

    bool Open() const { return _seq != nullptr; }
    const std::vector<Device>& Devices() const { return _devices; }
    // One short message to device i; false when it could not be sent.
    bool Send(int device, const uint8_t* bytes, int length);
    // Every note and sound off and the sustain pedal up on all 16 channels of device i.
    bool Silence(int device);

    // The names of the writable ports, without opening a client of our own for long.
    static std::vector<std::string> DeviceNames();

private:
    void ListDevices();

    _snd_seq* _seq = nullptr;
    snd_midi_event* _encoder = nullptr;
    int _sourcePort = -1;
    std::vector<Device> _devices;
    std::mutex _lock;
};
