#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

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
//
// No change is lost: when the ring is full (the clock thread has not ticked
// for many changes), a change waits on the main thread's side, where a later
// change of the same staff takes its place (each copy holds the staff's whole
// state, so the latest one is all the player needs); the waiting changes go
// into the ring, oldest first, at the next Push or Flush that finds room.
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

    // Main thread: hands the change to the clock thread; false when the ring
    // is full and the change waits (see Flush).
    bool Push(const StaffValues& values);
    // Main thread: moves the waiting changes into the ring while it has room;
    // true when none waits any more.
    bool Flush();
    // Main thread: the changes waiting for room in the ring.
    size_t Waiting() const { return _waiting.size(); }
    // Clock thread: false when nothing waits.
    bool Pop(StaffValues& values);

private:
    bool PushToRing(const StaffValues& values);
    void Wait(const StaffValues& values);

    std::array<StaffValues, kCapacity> _ring{};
    std::atomic<size_t> _read{0};
    std::atomic<size_t> _write{0};
    // Main thread only: the changes that found the ring full, oldest first,
    // at most one per staff.
    std::vector<StaffValues> _waiting;
};
