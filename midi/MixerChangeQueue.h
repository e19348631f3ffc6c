#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class DocStaff;
class Document;

// The mixer's changes on their way to the clock thread during playback. The
// main thread copies what the player needs of a staff record (its play and
// solo switches, the document's solo mode and each voice slot's volume, pan,
// program, channel, port and transposition) into the queue after every
// change; the clock thread takes the copies at the start of its tick and
// plays from them. So the clock thread never reads a staff record that the
// main thread writes, and the silence that a change needs is sent by the
// clock thread itself, ordered with its notes. One writer, one reader, no
// lock: each index is written by one side only and published after the entry.
class MixerChangeQueue {
public:
    static constexpr int kSlots = 8;
    static constexpr size_t kCapacity = 256;

    struct SlotValues {
        int16_t volume = 0;
        int16_t pan = 0;
        int16_t program = 0;
        int16_t channel = 0;
        int16_t port = 0;
        int16_t transposition = 0;
    };
    struct StaffValues {
        DocStaff* staff = nullptr;
        bool playOn = false;
        bool solo = false;
        bool soloMode = false;
        std::array<SlotValues, kSlots> voiceSlots{};
    };

    // The values of the staff record now (main thread).
    static StaffValues Of(DocStaff* staff, const Document* document);

    // Main thread: false when the queue is full (the change is counted as dropped).
    bool Push(const StaffValues& values);
    // Clock thread: false when nothing waits.
    bool Pop(StaffValues& values);
    int32_t Dropped() const { return _dropped.load(std::memory_order_relaxed); }

private:
    std::array<StaffValues, kCapacity> _ring{};
    std::atomic<size_t> _read{0};
    std::atomic<size_t> _write{0};
    std::atomic<int32_t> _dropped{0};
};
