#pragma once

#include <cstdint>

class PendingChord;
class PendingNote;

// The chords being built from note-ons and note-offs, of all sixteen channels
// in one list in the order of their onsets; an operation on one channel skips
// the chords of the others. The list owns its chords. It keeps its own
// current chord: the chords before it have no sounding note, so the searches
// for sounding notes start there; it moves on past every chord whose notes
// have all ended.
class PendingNoteList {
public:
    PendingNoteList() = default;
    ~PendingNoteList() { Clear(); }
    PendingNoteList(const PendingNoteList&) = delete;
    PendingNoteList& operator=(const PendingNoteList&) = delete;

    void Clear();
    // Links the chord at the end; returns the former last chord.
    PendingChord* Append(PendingChord* chord);
    // A note-on joins the channel's last chord while that still sounds,
    // unless newChord asks for a new one; otherwise it opens a chord at time.
    PendingNote* AddNoteOn(uint8_t status, int8_t key, int8_t velocity, int newChord, int32_t time);
    // A note-on while notes of its channel sound: they are cut here and
    // continued, tied, in a new chord at time that also holds the new note.
    PendingChord* ContinueInNewChord(uint8_t status, int8_t key, int8_t velocity, int32_t time);
    // A note struck at the onset of the chord (the channel's last), even when
    // every note of it already ended there; the searches start there again.
    void JoinChord(PendingChord* chord, PendingNote* note);
    // Ends the sounding note of the key on the status's channel; true when one was found.
    bool EndSoundingNote(uint8_t status, int8_t key);
    void Remove(PendingChord* chord);
    PendingChord* First() const { return _first; }
    PendingChord* Last() const { return _last; }
    PendingChord* Current() const { return _current; }
    // The last chord of the channel that may still sound (from the current chord on), or null.
    PendingChord* LastChordOfChannel(int channel) const;
    // The last chord of the channel appended to the list, sounding or not, or null.
    PendingChord* LastChordOfChannelAnywhere(int channel) const { return _lastOfChannel[channel & 0x0F]; }
    bool ChannelChordsEnded(int channel) const;
    bool ChannelChordsEndedButLast(int channel) const;
    // Adds delta to the duration of every sounding note.
    void AdvanceSounding(int32_t delta);

private:
    void MoveCurrentPastEnded();

    PendingChord* _first = nullptr;
    PendingChord* _last = nullptr;
    PendingChord* _current = nullptr;
    PendingChord* _lastOfChannel[16] = {};
};
