#include "platform/mm/SequencerInput.h"

#include "platform/mm/SequencerPortNames.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include <memory>

namespace {
constexpr int kInputPollMs = 20;
constexpr uint32_t kInputNoteOff = 0x80;
constexpr uint32_t kInputNoteOn = 0x90;
constexpr uint32_t kInputChannelMask = 0x0F;
constexpr uint32_t kInputDataMask = 0x7F;
constexpr int kInputKeyShift = 8;
constexpr int kInputVelocityShift = 16;

constexpr const char* kDebugInputVariable = "ZUNA_DEBUG_MIDI_INPUT";
constexpr int kMessageBytes = 3;

// The pipe named for trying the recording without a sequencer; null when none is.
const char* DebugInputPath() {
    const char* path = std::getenv(kDebugInputVariable);
    return path && *path ? path : nullptr;
}

void SilentInputErrors(const char*, int, const char*, int, const char*, ...) {}
} // namespace

bool SequencerInput::Available() {
    if (DebugInputPath()) return true;
    snd_lib_error_set_handler(&SilentInputErrors);
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return false;
    snd_seq_close(seq);
    return true;
}

std::vector<std::string> SequencerInput::ReadableDevices() {
    return SequencerPortNames::Readable();
}

bool SequencerInput::Open(int device, Callback callback) {
    Close();
    if (const char* path = DebugInputPath()) {
        _debugFd = open(path, O_RDONLY | O_NONBLOCK);
        if (_debugFd < 0) return false;
        _callback = std::move(callback);
        _stop = false;
        _thread = std::thread([this] { RunDebugFeed(); });
        return true;
    }
    snd_lib_error_set_handler(&SilentInputErrors);
    if (snd_seq_open(&_seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        _seq = nullptr;
        return false;
    }
    snd_seq_set_client_name(_seq, "Zuna");
    _port =
        snd_seq_create_simple_port(_seq, "Zuna entrée", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (_port < 0) {
        snd_seq_close(_seq);
        _seq = nullptr;
        return false;
    }
    const auto ports = SequencerPortNames::ReadablePorts(_seq);
    if (device >= 0 && device < int(ports.size()))
        snd_seq_connect_from(_seq, _port, ports[size_t(device)].client, ports[size_t(device)].port);
    _callback = std::move(callback);
    _stop = false;
    _thread = std::thread([this] { Run(); });
    return true;
}

void SequencerInput::Close() {
    if (_thread.joinable()) {
        _stop = true;
        _thread.join();
    }
    if (_seq) snd_seq_close(_seq);
    _seq = nullptr;
    if (_debugFd >= 0) close(_debugFd);
    _debugFd = -1;
    _port = -1;
    _callback = nullptr;
}

void SequencerInput::Run() {
    const int count = snd_seq_poll_descriptors_count(_seq, POLLIN);
    auto fds = std::make_unique<pollfd[]>(size_t(count > 0 ? count : 1));
    snd_seq_poll_descriptors(_seq, fds.get(), unsigned(count), POLLIN);
    while (!_stop.load()) {
        if (poll(fds.get(), nfds_t(count), kInputPollMs) <= 0) continue;
        snd_seq_event_t* event = nullptr;
        while (!_stop.load() && snd_seq_event_input(_seq, &event) >= 0 && event) {
            uint32_t status = 0;
            if (event->type == SND_SEQ_EVENT_NOTEON)
                status = kInputNoteOn;
            else if (event->type == SND_SEQ_EVENT_NOTEOFF)
                status = kInputNoteOff;
            else
                continue;
            const uint32_t message = (status | (event->data.note.channel & kInputChannelMask)) |
                                     ((event->data.note.note & kInputDataMask) << kInputKeyShift) |
                                     ((event->data.note.velocity & kInputDataMask) << kInputVelocityShift);
            if (_callback) _callback(message);
        }
    }
}

void SequencerInput::RunDebugFeed() {
    pollfd fd{_debugFd, POLLIN, 0};
    uint8_t bytes[kMessageBytes];
    int have = 0;
    while (!_stop.load()) {
        if (poll(&fd, 1, kInputPollMs) <= 0) continue;
        const ssize_t n = read(_debugFd, bytes + have, size_t(kMessageBytes - have));
        if (n <= 0) {
            // The writer has gone: wait for the next one without spinning.
            usleep(kInputPollMs * 1000);
            continue;
        }
        have += int(n);
        if (have < kMessageBytes) continue;
        have = 0;
        const uint32_t kind = bytes[0] & 0xF0;
        if (kind != kInputNoteOn && kind != kInputNoteOff) continue;
        const uint32_t message = bytes[0] | (uint32_t(bytes[1] & kInputDataMask) << kInputKeyShift) |
                                 (uint32_t(bytes[2] & kInputDataMask) << kInputVelocityShift);
        if (_callback) _callback(message);
    }
}
