/*
 * Turns notes, volumes, programs and pans into bounded MIDI bytes and routes them by device number
 * to the synthesiser or a sequencer port. Independently of that, a ring buffer carries input from
 * the MIDI thread to the main thread, with atomic indices in place of a lock. The input callback
 * joins the two halves: it queues a message and may also echo it as output. It reaches the port
 * through the singleton pointer, which is not atomic, so the port has to be made before input
 * opens and outlive it.
 */
#include "midi/WinMidiPort.h"

#include "midi/KeyMessages.h"

#include "platform/mm/SequencerOutputs.h"
#include "platform/mm/SynthOutput.h"

#include <algorithm>

namespace {
constexpr int kFirstMidiChannel = 1;
constexpr int kLastMidiChannel = 16;
constexpr int kFirstProgram = 1;
constexpr int kLastProgram = 128;
constexpr int kTopDataByte = 127;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kControlStatus = 0xB0;
constexpr uint8_t kProgramStatus = 0xC0;
constexpr uint8_t kVolumeControl = 7;
constexpr uint8_t kPanControl = 10;
constexpr uint8_t kReleaseVelocity = 0;
constexpr uint32_t kByteMask = 0xFF;
constexpr int kSecondByteShift = 8;
constexpr int kThirdByteShift = 16;
constexpr uint8_t kWarmUpKey = 60;
constexpr uint8_t kWarmUpVelocity = 1;

WinMidiPort* gPortInstance = nullptr;

bool ChannelInRange(int channel) {
    return channel >= kFirstMidiChannel && channel <= kLastMidiChannel;
}
} // namespace

std::atomic<int16_t> WinMidiPort::gThruPort{WinMidiPort::kNoPort};
std::atomic<int16_t> WinMidiPort::gThruChannel{WinMidiPort::kNoPort};
std::atomic<bool> WinMidiPort::gOutputFailed{false};

WinMidiPort::WinMidiPort()
    : _synth(&SynthOutput::Shared()), _sequencer(std::make_unique<SequencerOutputs>()) {}

WinMidiPort::WinMidiPort(SynthOutput& synth) : _synth(&synth) {}

// A port deleted directly, not through Destroy, must also clear the singleton, or Instance and the
// input callback would use a dangling pointer.
WinMidiPort::~WinMidiPort() {
    if (gPortInstance == this) gPortInstance = nullptr;
}

WinMidiPort* WinMidiPort::Instance() {
    if (!gPortInstance) gPortInstance = new WinMidiPort;
    return gPortInstance;
}

bool WinMidiPort::Exists() {
    return gPortInstance != nullptr;
}

void WinMidiPort::Install(WinMidiPort* port) {
    // Installing the present port again must not delete it, since the same pointer is stored just
    // below.
    if (gPortInstance != port) delete gPortInstance;
    gPortInstance = port;
}

void WinMidiPort::Destroy() {
    delete gPortInstance;
    gPortInstance = nullptr;
}

int WinMidiPort::DeviceCount() const {
    return _sequencer ? int(_sequencer->Devices().size()) : 0;
}

bool WinMidiPort::Audible() const {
    return (_synth && _synth->Audible()) || DeviceCount() > 0;
}

bool WinMidiPort::SendBytes(int16_t device, const uint8_t* bytes, int length) {
    // With two devices, 0 and 1 go to the sequencer, -1 and 5 to the synthesiser, and -10 falls
    // through to the refusal below. A port without a sequencer has a count of 0, so every number
    // from 0 up goes to the synthesiser and _sequencer is not dereferenced when null.
    if (device == kMapper || device >= DeviceCount()) {
        if (!_synth || !_synth->Ready()) return false;
        // Program changes have only two bytes; reading bytes[2] for them would run past the array.
        _synth->Send(bytes[0], bytes[1], length > 2 ? bytes[2] : 0);
        return true;
    }
    if (device < 0 || device >= DeviceCount()) return false;
    return _sequencer->Send(device, bytes, length);
}

void WinMidiPort::SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) {
    if (!ChannelInRange(channel) || key > kTopDataByte) return;
    // Channels count from 1 but the status byte's low four bits from 0: channel 10 gives 0x90 + 10
    // - 1 = 0x99. The range check above keeps the sum from spilling into another message kind.
    const uint8_t message[3] = {uint8_t(kNoteOnStatus + channel - 1), key,
                                uint8_t(std::min<int>(velocity, kTopDataByte))};
    SendBytes(device, message, 3);
}

void WinMidiPort::SetVolume(int16_t device, uint8_t channel, int16_t volume) {
    if (!ChannelInRange(channel)) return;
    const uint8_t message[3] = {uint8_t(kControlStatus + channel - 1), kVolumeControl,
                                uint8_t(std::clamp<int>(volume, 0, kTopDataByte))};
    // A failure is noted for the synthesiser as device -1 and for existing sequencer ports. For a
    // number beyond the count, a failed fallback to the synthesiser leaves the flag as it was.
    if (!SendBytes(device, message, 3) && (device == kMapper || (device >= 0 && device < DeviceCount())))
        gOutputFailed = true;
}

void WinMidiPort::SetProgram(int16_t device, uint8_t channel, uint8_t program) {
    if (!ChannelInRange(channel) || program < kFirstProgram || program > kLastProgram) return;
    // Programs run from 1 to 128 here and from 0 to 127 on the wire, so program 1 is sent as 0.
    const uint8_t message[2] = {uint8_t(kProgramStatus + channel - 1), uint8_t(program - 1)};
    if (!SendBytes(device, message, 2) && (device == kMapper || (device >= 0 && device < DeviceCount())))
        gOutputFailed = true;
}

void WinMidiPort::SetPan(int16_t device, uint8_t channel, int16_t pan) {
    if (!ChannelInRange(channel)) return;
    const uint8_t message[3] = {uint8_t(kControlStatus + channel - 1), kPanControl,
                                uint8_t(std::clamp<int>(pan, 0, kTopDataByte))};
    SendBytes(device, message, 3);
}

void WinMidiPort::WarmUp(int16_t device, uint8_t channel) {
    // External devices are left alone: even the softest strike may be heard there.
    if (!ChannelInRange(channel) || (device != kMapper && device < DeviceCount())) return;
    const uint8_t strike[3] = {uint8_t(kNoteOnStatus + channel - 1), kWarmUpKey, kWarmUpVelocity};
    const uint8_t release[3] = {uint8_t(kNoteOnStatus + channel - 1), kWarmUpKey, 0};
    SendBytes(device, strike, 3);
    SendBytes(device, release, 3);
}

void WinMidiPort::Reset() {
    if (_synth) _synth->Silence();
    for (int device = 0; device < DeviceCount(); ++device)
        _sequencer->Silence(device); // a device unplugged meanwhile is passed over
}

bool WinMidiPort::PushInput(const uint8_t message[3], int32_t time) {
    const int16_t write = _write.load(std::memory_order_relaxed);
    const int16_t next = int16_t((write + 1) % kQueueSize);
    // One slot stays empty so that equal indices mean empty and not full: 1024 slots hold 1023
    // unread messages. With write at 1023 and read at 0, next wraps to 0 and the message is
    // dropped.
    if (next == _read.load(std::memory_order_acquire)) {
        _dropped.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    // Only this thread counts drops: the count read here is exact.
    _queue[size_t(write)] = {{message[0], message[1], message[2], time, false},
                             _dropped.load(std::memory_order_relaxed)};
    // Published last, with release order: the reader's acquire load of _write then sees the
    // finished entry, never a half-written one.
    _write.store(next, std::memory_order_release);
    return false;
}

bool WinMidiPort::getNextElement(PortInputEntry& entry) {
    const int16_t read = _read.load(std::memory_order_relaxed);
    if (read == _write.load(std::memory_order_acquire)) return true;
    const QueuedInput& queued = _queue[size_t(read)];
    entry = queued.entry;
    // Compares running totals. If three messages were lost before this entry, droppedBefore is 3
    // against 0 seen and the mark is set; the next entry, also carrying 3, is not marked.
    entry.afterDrop = queued.droppedBefore != _droppedSeen;
    _droppedSeen = queued.droppedBefore;
    // The slot is given back only after the entry is copied, since the writer may fill it again at
    // once.
    _read.store(int16_t((read + 1) % kQueueSize), std::memory_order_release);
    return false;
}

bool WinMidiPort::TakeDropsAfterLast() {
    // While entries wait, the drop count may belong to one of them, and getNextElement will report
    // it with that entry.
    if (!IsInputEmpty()) return false;
    const int32_t dropped = DroppedInput();
    if (dropped == _droppedSeen) return false;
    _droppedSeen = dropped;
    return true;
}

bool WinMidiPort::IsInputEmpty() const {
    return _read.load(std::memory_order_acquire) == _write.load(std::memory_order_acquire);
}

void WinMidiPort::ClearInput() {
    // Main thread, while no input thread writes (before the input is opened).
    _read = 0;
    // Both indices, the total and the reader's count go back together; a leftover _droppedSeen
    // would make the next entry look as if it followed a loss.
    _write = 0;
    _dropped = 0;
    _droppedSeen = 0;
}

void WinMidiPort::MidiInputCallback(uint32_t message, bool capturing, bool stepTime, int32_t time) {
    WinMidiPort* port = gPortInstance;
    if (!port) return; // the input thread never makes the port
    // The bytes are packed lowest first: 0x643C90 unpacks to status 0x90, key 0x3C and velocity
    // 0x64.
    const uint8_t bytes[3] = {uint8_t(message & kByteMask),
                              uint8_t((message >> kSecondByteShift) & kByteMask),
                              uint8_t((message >> kThirdByteShift) & kByteMask)};
    if (capturing)
        port->PushInput(bytes, time);
    else if (stepTime)
        port->PushInput(bytes, 0);
    // Read once, so that the test for kNoPort and the send use the same port even if the setting
    // changes in between. The echo does not depend on capturing or step time, and it is sent on
    // the thread that runs this callback.
    const int16_t thru = gThruPort;
    if (!KeyMessages::IsKeyMessage(bytes[0]) || thru == kNoPort) return;
    // The port sends every note as a note-on: a key let go goes on as a
    // note-on of velocity 0, whatever release velocity the keyboard gave.
    const bool strike = KeyMessages::IsKeyStrike(bytes[0], bytes[2]);
    port->SendNote(thru, uint8_t(gThruChannel & kByteMask), bytes[1], strike ? bytes[2] : kReleaseVelocity);
}
