/*
 * Turns note events into packed three-byte messages with a time and passes them to a callback on a
 * reading thread. Open picks the source, the sequencer or a named pipe, prepares its handles and
 * then starts the thread; Run or RunDebugFeed loops until Close raises _stop and joins. The
 * handles, the queue's start time and the callback are set before the thread starts and released
 * after it ends, so they need no lock; the stop flag is atomic because it changes while the thread
 * runs.
 */
#include "platform/mm/SequencerInput.h"

#include "platform/mm/MonotonicTime.h"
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
constexpr int kStampBytes = 1 + SequencerInput::kStampDataBytes;
constexpr int64_t kStampNanosecondsPerSecond = 1000000000;
constexpr unsigned kInputPortCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned kInputPortType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
constexpr const char* kInputPortName = "Zuna entrée";

// The pipe named for trying the recording without a sequencer; null when none is.
const char* DebugInputPath() {
    const char* path = std::getenv(kDebugInputVariable);
    // A variable that is set but empty counts as unset.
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
    // Ends an earlier session first: assigning to a std::thread that is still joinable would
    // terminate the program, and the old handles would be lost.
    Close();
    if (const char* path = DebugInputPath()) {
        // A non-blocking open of a pipe for reading succeeds even before there is a writer; a
        // blocking one would hold the caller here until one came.
        _debugFd = open(path, O_RDONLY | O_NONBLOCK);
        if (_debugFd < 0) return false;
        _callback = std::move(callback);
        // Close leaves the flag true after a join, so it is cleared before the new thread can test
        // it.
        _stop = false;
        _thread = std::thread([this] { RunDebugFeed(); });
        return true;
    }
    snd_lib_error_set_handler(&SilentInputErrors);
    // Duplex, so that the client can start the queue that stamps its input;
    // where only input opens, events are stamped as they are read.
    const bool duplex = snd_seq_open(&_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) >= 0;
    if (!duplex && snd_seq_open(&_seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        _seq = nullptr;
        return false;
    }
    snd_seq_set_client_name(_seq, "Zuna");
    _queue = duplex ? snd_seq_alloc_named_queue(_seq, kInputPortName) : -1;
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    snd_seq_port_info_set_name(info, kInputPortName);
    snd_seq_port_info_set_capability(info, kInputPortCaps);
    snd_seq_port_info_set_type(info, kInputPortType);
    // The stamping attributes must be in the port description before snd_seq_create_port reads it.
    if (_queue >= 0) {
        snd_seq_port_info_set_timestamping(info, 1);
        snd_seq_port_info_set_timestamp_real(info, 1);
        snd_seq_port_info_set_timestamp_queue(info, _queue);
    }
    _port = snd_seq_create_port(_seq, info) < 0 ? -1 : snd_seq_port_info_get_port(info);
    if (_port < 0) {
        snd_seq_close(_seq);
        _seq = nullptr;
        _queue = -1;
        return false;
    }
    // With _queue back at -1, ArrivalTime takes the present for each event and input goes on
    // without stamps.
    if (_queue >= 0 && !StartStampingQueue()) {
        snd_seq_free_queue(_seq, _queue);
        _queue = -1;
    }
    const auto ports = SequencerPortNames::ReadablePorts(_seq);
    // An index outside the list connects nothing, yet the port stays open for other programs to
    // connect to.
    if (device >= 0 && device < int(ports.size()))
        snd_seq_connect_from(_seq, _port, ports[size_t(device)].client, ports[size_t(device)].port);
    _callback = std::move(callback);
    _stop = false;
    _thread = std::thread([this] { Run(); });
    return true;
}

// The join comes first because the thread still uses the handles and the callback. The handles
// then go back to null or -1, so a second call finds nothing to release.
void SequencerInput::Close() {
    if (_thread.joinable()) {
        _stop = true;
        _thread.join();
    }
    if (_seq && _queue >= 0) snd_seq_free_queue(_seq, _queue);
    if (_seq) snd_seq_close(_seq);
    _seq = nullptr;
    _queue = -1;
    if (_debugFd >= 0) close(_debugFd);
    _debugFd = -1;
    _port = -1;
    _callback = nullptr;
}

bool SequencerInput::StartStampingQueue() {
    // The start request waits in the client's output buffer until the drain sends it, so the start
    // time is read after the drain has succeeded.
    if (snd_seq_start_queue(_seq, _queue, nullptr) < 0 || snd_seq_drain_output(_seq) < 0) return false;
    // The queue's real time counts from its start: the moment it started
    // turns its stamps into the monotonic clock's time.
    _queueStart = MonotonicTime::Nanoseconds();
    return true;
}

int32_t SequencerInput::ArrivalTime(const void* raw) const {
    const auto* event = static_cast<const snd_seq_event_t*>(raw);
    // A stamp counts only when it comes from this client's own queue and holds real time; a stamp
    // in ticks would use the other member of the time union.
    const bool stamped = _queue >= 0 && event->queue == _queue &&
                         (event->flags & SND_SEQ_TIME_STAMP_MASK) == SND_SEQ_TIME_STAMP_REAL;
    if (!stamped) return MonotonicTime::Units();
    const int64_t since =
        int64_t(event->time.time.tv_sec) * kStampNanosecondsPerSecond + int64_t(event->time.time.tv_nsec);
    // A stamp of 1.5 s on a queue started 2 s after the program gives 3.5 s, that is 840 units.
    return MonotonicTime::UnitsAt(_queueStart + since);
}

void SequencerInput::Run() {
    const int count = snd_seq_poll_descriptors_count(_seq, POLLIN);
    auto fds = std::make_unique<pollfd[]>(size_t(count > 0 ? count : 1));
    snd_seq_poll_descriptors(_seq, fds.get(), unsigned(count), POLLIN);
    while (!_stop.load()) {
        // The timeout lets the loop notice _stop within about 20 ms when no input comes.
        if (poll(fds.get(), nfds_t(count), kInputPollMs) <= 0) continue;
        snd_seq_event_t* event = nullptr;
        // One wake-up may cover several events, so this reads on until the non-blocking client has
        // none left and returns a negative code.
        while (!_stop.load() && snd_seq_event_input(_seq, &event) >= 0 && event) {
            uint32_t status = 0;
            if (event->type == SND_SEQ_EVENT_NOTEON)
                status = kInputNoteOn;
            else if (event->type == SND_SEQ_EVENT_NOTEOFF)
                status = kInputNoteOff;
            else
                continue;
            // Channel 0, key 60 and velocity 100 give 0x90 | 0x3C00 | 0x640000 = 0x643C90.
            const uint32_t message = (status | (event->data.note.channel & kInputChannelMask)) |
                                     ((event->data.note.note & kInputDataMask) << kInputKeyShift) |
                                     ((event->data.note.velocity & kInputDataMask) << kInputVelocityShift);
            if (_callback) _callback(message, ArrivalTime(event));
        }
    }
}

void SequencerInput::RunDebugFeed() {
    pollfd fd{_debugFd, POLLIN, 0};
    uint8_t bytes[kStampBytes];
    int have = 0;
    // The time that the stamp before the next message gives it.
    bool stamped = false;
    int32_t stamp = 0;
    while (!_stop.load()) {
        if (poll(&fd, 1, kInputPollMs) <= 0) continue;
        // A stamp is read whole, as is a message: up to the length its
        // first byte says, one read at a time.
        const int wanted = have > 0 && bytes[0] == kStampStatus ? kStampBytes : kMessageBytes;
        // The first read takes a single byte, since that byte decides between a length of 6 and
        // one of 3. After a short read, the next pass asks only for the bytes still to come.
        const ssize_t n = read(_debugFd, bytes + have, size_t((have == 0 ? 1 : wanted) - have));
        if (n <= 0) {
            // The writer has gone: wait for the next one without spinning.
            usleep(kInputPollMs * 1000);
            continue;
        }
        have += int(n);
        if (have == 1 && bytes[0] != kStampStatus) continue;
        if (have < (bytes[0] == kStampStatus ? kStampBytes : kMessageBytes)) continue;
        have = 0;
        if (bytes[0] == kStampStatus) {
            uint32_t time = 0;
            // The data bytes come lowest first, so the loop starts from the last one: 104, 7, 0,
            // 0, 0 gives 7 * 128 + 104 = 1000 units.
            for (int i = kStampDataBytes; i > 0; --i)
                time = (time << kStampBitsPerByte) | uint32_t(bytes[i] & kInputDataMask);
            stamp = int32_t(time);
            stamped = true;
            continue;
        }
        const int32_t time = stamped ? stamp : MonotonicTime::Units();
        // A stamp serves one message. It is dropped before the kind is tested, so a message that
        // is skipped below uses up its stamp too.
        stamped = false;
        const uint32_t kind = bytes[0] & 0xF0;
        if (kind != kInputNoteOn && kind != kInputNoteOff) continue;
        const uint32_t message = bytes[0] | (uint32_t(bytes[1] & kInputDataMask) << kInputKeyShift) |
                                 (uint32_t(bytes[2] & kInputDataMask) << kInputVelocityShift);
        if (_callback) _callback(message, time);
    }
}
