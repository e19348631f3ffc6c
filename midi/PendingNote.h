#pragma once

#include <cstdint>

// One note of a pending chord, sounding or finished: its key, its duration in
// the caller's ticks (growing while it sounds), the index of what was written for it
// and the parts of the same sounding note it is tied to.
class PendingNote {
public:
    PendingNote(uint8_t status, int8_t key, int8_t velocity)
        : _status(status), _key(key), _velocity(velocity) {}
    // A new note of the same status, key and velocity (no duration, no links).
    PendingNote* Clone() const { return new PendingNote(_status, _key, _velocity); }

    uint8_t GetStatus() const { return _status; }
    int GetChannel() const { return _status & 0x0F; }
    int8_t GetKey() const { return _key; }
    int8_t GetVelocity() const { return _velocity; }
    int32_t GetDuration() const { return _duration; }
    void SetDuration(int32_t duration) { _duration = duration; }
    bool IsEnded() const { return _ended; }
    void SetEnded() { _ended = true; }
    PendingNote* GetTiedFrom() const { return _tiedFrom; }
    void SetTiedFrom(PendingNote* note) { _tiedFrom = note; }
    PendingNote* GetTiedTo() const { return _tiedTo; }
    void SetTiedTo(PendingNote* note) { _tiedTo = note; }
    PendingNote* GetNext() const { return _next; }
    void SetNext(PendingNote* note) { _next = note; }
    // The index the writer gave the written note (-1 before it is written).
    int32_t GetWrittenIndex() const { return _writtenIndex; }
    void SetWrittenIndex(int32_t index) { _writtenIndex = index; }

    // Cuts the note `at` ticks after its onset: the clone takes the rest and
    // the note's later part; the two are tied. Returns the clone.
    PendingNote* CutAt(int32_t at);

private:
    uint8_t _status;
    int8_t _key;
    int8_t _velocity;
    int32_t _duration = 0;
    bool _ended = false;
    int32_t _writtenIndex = -1;
    PendingNote* _tiedFrom = nullptr;
    PendingNote* _tiedTo = nullptr;
    PendingNote* _next = nullptr;
};
