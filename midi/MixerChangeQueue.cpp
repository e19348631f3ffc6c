/*
 * Hands copies of a staff's playback settings from one producing thread to one consuming thread
 * through a ring, without locks. Push and Flush write the ring and share the unguarded waiting
 * list, so they belong to the producer; Pop alone moves the read index. A change that finds the
 * ring full waits until a later Push or Flush.
 */
#include "midi/MixerChangeQueue.h"

#include "model/structure/document/Document.h"
#include "model/structure/staves/DocStaff.h"

MixerChangeQueue::StaffValues MixerChangeQueue::Of(DocStaff* staff, const Document* document) {
    StaffValues values;
    values.staff = staff;
    if (!staff) return values;
    values.playOn = staff->GetPlayOn() != 0;
    values.solo = staff->GetSolo() != 0;
    values.soloMode = document && document->GetSoloFlag() != 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        SlotValues& each = values.voiceSlots[size_t(slot - 1)];
        each.volume = staff->GetVolume(slot);
        each.pan = staff->GetPan(slot);
        each.program = staff->GetProgram(slot);
        each.channel = staff->GetChannel(slot);
        each.port = staff->GetPort(slot);
        each.transposition = staff->GetTransposition(slot);
    }
    return values;
}

bool MixerChangeQueue::Push(const StaffValues& values) {
    // Waiting changes go first, or an older copy of a staff could arrive after this one and undo
    // it.
    if (Flush() && PushToRing(values)) return true;
    Wait(values);
    return false;
}

bool MixerChangeQueue::Flush() {
    size_t sent = 0;
    while (sent < _waiting.size() && PushToRing(_waiting[sent]))
        ++sent;
    _waiting.erase(_waiting.begin(), _waiting.begin() + ptrdiff_t(sent));
    return _waiting.empty();
}

void MixerChangeQueue::Wait(const StaffValues& values) {
    // The staff's earlier waiting change is replaced, and the latest change
    // goes last, so that the clock thread takes the document's solo mode from
    // the newest copy.
    std::erase_if(_waiting, [&](const StaffValues& waiting) { return waiting.staff == values.staff; });
    _waiting.push_back(values);
}

bool MixerChangeQueue::PushToRing(const StaffValues& values) {
    const size_t write = _write.load(std::memory_order_relaxed);
    const size_t next = (write + 1) % kCapacity;
    // One slot stays free to tell full from empty: with a capacity of 4, write 3 and read 0 give
    // next 0, full at three entries.
    if (next == _read.load(std::memory_order_acquire)) return false;
    _ring[write] = values;
    // Published after the copy, so that Pop's acquire load sees the whole entry.
    _write.store(next, std::memory_order_release);
    return true;
}

bool MixerChangeQueue::Pop(StaffValues& values) {
    const size_t read = _read.load(std::memory_order_relaxed);
    if (read == _write.load(std::memory_order_acquire)) return false;
    values = _ring[read];
    // The slot is given back only once its values are copied out.
    _read.store((read + 1) % kCapacity, std::memory_order_release);
    return true;
}
