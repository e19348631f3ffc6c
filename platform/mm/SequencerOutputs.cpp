/*
 * Lists the sequencer ports that accept MIDI and sends short messages to them by list index. The
 * constructor opens the client, its source port and the byte-to-event encoder, then fills the list
 * once; when any of the opening steps fails, _seq is null, the list is empty and Send returns
 * false. Send turns raw bytes into an event through the shared encoder, and Silence is built on
 * Send.
 */
#include "platform/mm/SequencerOutputs.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {
constexpr int kSeqChannels = 16;
constexpr uint8_t kSeqControlKind = 0xB0;
constexpr uint8_t kSeqSustain = 64;
constexpr uint8_t kSeqAllSoundOff = 120;
constexpr uint8_t kSeqAllNotesOff = 123;
constexpr int kEncoderBuffer = 16;
constexpr unsigned kWritableCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// ALSA reports errors on standard error through this handler; a missing
// sequencer is a normal state of the machine, not an error to print.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
} // namespace

SequencerOutputs::SequencerOutputs() {
    snd_lib_error_set_handler(&QuietAlsaErrors);
    if (snd_seq_open(&_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        _seq = nullptr;
        return;
    }
    snd_seq_set_client_name(_seq, "Zuna");
    _sourcePort =
        snd_seq_create_simple_port(_seq, "Zuna sortie", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The port and the encoder are needed together, so failure of either closes the client, which
    // removes the port with it.
    if (_sourcePort < 0 || snd_midi_event_new(kEncoderBuffer, &_encoder) < 0) {
        snd_seq_close(_seq);
        _seq = nullptr;
        _encoder = nullptr;
        return;
    }
    snd_midi_event_no_status(_encoder, 1);
    ListDevices();
}

SequencerOutputs::~SequencerOutputs() {
    if (_encoder) snd_midi_event_free(_encoder);
    if (_seq) snd_seq_close(_seq);
}

void SequencerOutputs::ListDevices() {
    const int self = snd_seq_client_id(_seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query gives the next client above the number held here, so -1 begins before the first;
    // the port query below works the same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(_seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(_seq, port) >= 0) {
            // Both bits are required: one permits writing, the other permits subscribing to the
            // port for writing.
            if ((snd_seq_port_info_get_capability(port) & kWritableCaps) != kWritableCaps) continue;
            if (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
            _devices.push_back({id, snd_seq_port_info_get_port(port),
                                std::string(snd_seq_client_info_get_name(client)) + ": " +
                                    snd_seq_port_info_get_name(port)});
        }
    }
    // The position after sorting is the device index that Send takes, so a change of order here
    // would change what an index means.
    std::sort(_devices.begin(), _devices.end(), [](const Device& a, const Device& b) {
        return a.client != b.client ? a.client < b.client : a.port < b.port;
    });
}

bool SequencerOutputs::Send(int device, const uint8_t* bytes, int length) {
    if (!_seq || device < 0 || device >= int(_devices.size())) return false;
    // The list does not change after construction and is checked without the lock; the lock guards
    // the encoder, whose state would mix bytes from two threads.
    std::lock_guard<std::mutex> guard(_lock);
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_midi_event_reset_encode(_encoder);
    // An incomplete message, such as a note-on of two bytes, yields no event and is reported as
    // not sent.
    if (snd_midi_event_encode(_encoder, bytes, length, &event) <= 0 || event.type == SND_SEQ_EVENT_NONE)
        return false;
    snd_seq_ev_set_source(&event, _sourcePort);
    snd_seq_ev_set_dest(&event, _devices[size_t(device)].client, _devices[size_t(device)].port);
    // Direct delivery bypasses the sequencer's queues, so the event goes out without waiting for a
    // scheduled time.
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(_seq, &event) >= 0;
}

// Sends 48 messages, three for each channel; channel index 9 gets status 0xB9. The pedal goes up
// first so that it does not hold the notes being released.
bool SequencerOutputs::Silence(int device) {
    bool sent = true;
    for (int channel = 0; channel < kSeqChannels; ++channel)
        for (uint8_t control : {kSeqSustain, kSeqAllNotesOff, kSeqAllSoundOff}) {
            const uint8_t message[3] = {uint8_t(kSeqControlKind + channel), control, 0};
            // Send stands before the && so that one failure does not skip the messages that
            // remain.
            sent = Send(device, message, 3) && sent;
        }
    return sent;
}

// The temporary object opens its own client to take the list and closes it when the function
// returns.
std::vector<std::string> SequencerOutputs::DeviceNames() {
    SequencerOutputs outputs;
    std::vector<std::string> names;
    for (const Device& device : outputs.Devices())
        names.push_back(device.name);
    return names;
}
