#pragma once

#include <cstdint>

class PendingNote;

// The notes of one MIDI channel that begin at one instant. A note added is
// put in front, so the first note is the one added last. The chord owns its notes.
class PendingChord {
public:
    PendingChord(int16_t channel, int32_t time) : _time(time), _channel(channel) {}
    ~PendingChord() { FreeNotes(); }
    PendingChord(const PendingChord&) = delete;
    PendingChord& operator=(const PendingChord&) = delete;

    void FreeNotes();
    void AddNote(PendingNote* note);
    // The first note of the status's channel and the key that still sounds.
    PendingNote* FindSoundingNote(uint8_t status, int8_t key) const;
    PendingNote* FirstNote() const { return _notes; }
    PendingChord* Next() const { return _next; }
    void SetNext(PendingChord* chord) { _next = chord; }
    int16_t GetChannel() const { return _channel; }
    int32_t GetTime() const { return _time; }
    // The next chord of the same channel, or null.
    PendingChord* NextOfChannel() const;
    // The duration of the first note; 0 for a chord without notes.
    int32_t HeadDuration() const;
    void SetAllDurations(int32_t duration);
    // Adds delta to every note that still sounds.
    void Advance(int32_t delta);
    bool AllEnded() const;
    // Ends the sounding note of the key; true when one was found. A note-off
    // that matches nothing changes nothing (files often repeat note-offs).
    bool EndNote(uint8_t status, int8_t key);
    // Unlinks the note from the chord and frees it; false when it is not there.
    bool RemoveNote(PendingNote* note);
    // Cuts every note d ticks after the onset; the parts after the cut form a
    // new chord inserted directly after this one, tied back. Returns it.
    PendingChord* SplitAt(int32_t d);
    // Brings every note to the shortest duration, the longer ones continued,
    // tied, in chords that follow (recursively). Returns the chords made.
    int EqualiseDurations();

private:
    int32_t _time;
    int16_t _channel;
    PendingChord* _next = nullptr;
    PendingNote* _notes = nullptr;
};
