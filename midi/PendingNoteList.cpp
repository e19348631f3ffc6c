/*
 * Turns note-ons and note-offs into a linked list of chords. AddNoteOn, ContinueInNewChord and
 * JoinChord bring notes in, AdvanceSounding lengthens those still held, and EndSoundingNote
 * finishes them. Searches begin at the current chord, which moves forward as chords end, so an
 * operation that makes a chord sound again must see that it can still be reached from there. A
 * separate table holds the last chord of each channel, wherever the current chord stands.
 */
#include "midi/PendingNoteList.h"

#include "midi/PendingChord.h"
#include "midi/PendingNote.h"

void PendingNoteList::Clear() {
    while (_first) {
        PendingChord* next = _first->Next();
        delete _first;
        _first = next;
    }
    _last = nullptr;
    _current = nullptr;
    for (PendingChord*& c : _lastOfChannel)
        c = nullptr;
}

PendingChord* PendingNoteList::Append(PendingChord* chord) {
    PendingChord* former = _last;
    chord->SetNext(nullptr);
    if (_last)
        _last->SetNext(chord);
    else
        _first = chord;
    _last = chord;
    // With no current chord, nothing before this one can sound, so the searches start here.
    if (!_current) _current = chord;
    _lastOfChannel[chord->GetChannel() & 0x0F] = chord;
    return former;
}

PendingChord* PendingNoteList::LastChordOfChannel(int channel) const {
    PendingChord* found = nullptr;
    for (PendingChord* c = _current; c; c = c->Next())
        if (c->GetChannel() == channel) found = c;
    return found;
}

PendingNote* PendingNoteList::AddNoteOn(uint8_t status, int8_t key, int8_t velocity, int newChord,
                                        int32_t time) {
    const int channel = status & 0x0F;
    PendingChord* chord = LastChordOfChannel(channel);
    auto* note = new PendingNote(status, key, velocity);
    // A last chord whose notes have all ended, or that has none, is not joined: the note opens its
    // own chord at time. When it does join, time is not used.
    if (newChord != 0 || !chord || chord->AllEnded()) {
        chord = new PendingChord(int16_t(channel), time);
        Append(chord);
    }
    chord->AddNote(note);
    return note;
}

// Returns the channel's last chord as it was before the new one, or null when none was found from
// the current chord on.
PendingChord* PendingNoteList::ContinueInNewChord(uint8_t status, int8_t key, int8_t velocity, int32_t time) {
    const int channel = status & 0x0F;
    PendingChord* former = LastChordOfChannel(channel);
    auto* chord = new PendingChord(int16_t(channel), time);
    // Every sounding note of the channel is cut here (its chords lie from the
    // current chord on) and continued in the new chord.
    for (PendingChord* c = _current; c; c = c->Next()) {
        if (c->GetChannel() != channel) continue;
        for (PendingNote* m = c->FirstNote(); m; m = m->GetNext()) {
            if (m->IsEnded()) continue;
            PendingNote* k = m->Clone();
            k->SetTiedFrom(m);
            m->SetTiedTo(k);
            // The clone starts with duration 0 and sounds on in place of this part, whose duration
            // AdvanceSounding no longer changes.
            m->SetEnded();
            chord->AddNote(k);
        }
    }
    chord->AddNote(new PendingNote(status, key, velocity));
    // The chord is linked only after the loop, which would otherwise come upon the continuations
    // it has just made. The current chord then stops here at the latest, because the new note
    // still sounds.
    Append(chord);
    MoveCurrentPastEnded();
    return former;
}

void PendingNoteList::JoinChord(PendingChord* chord, PendingNote* note) {
    chord->AddNote(note);
    // The current chord may have moved past it while its notes had all ended.
    for (PendingChord* c = _current; c; c = c->Next())
        if (c == chord) return;
    // Going back may put ended chords after the current one again; the searches pass over their
    // ended notes.
    _current = chord;
}

// The search runs from the oldest chord that may sound, so when a key sounds in two chords, one
// call ends the earlier note only.
bool PendingNoteList::EndSoundingNote(uint8_t status, int8_t key) {
    const int channel = status & 0x0F;
    for (PendingChord* c = _current; c; c = c->Next()) {
        if (c->GetChannel() != channel) continue;
        PendingNote* note = c->FindSoundingNote(status, key);
        if (!note) continue;
        // Say a key held for 480 ticks is cut by a new note: its continuation starts at 0. If it
        // is let go before the next advance, the continuation is removed and the first part stays
        // at 480, with no tie to a note of no length.
        if (PendingNote* earlier = note->GetTiedFrom(); earlier && note->GetDuration() == 0) {
            // A continuation that ends at the instant it began (its key let
            // go, or struck again, where the chord holding it starts): the
            // earlier part simply ends there.
            earlier->SetTiedTo(nullptr);
            c->RemoveNote(note);
        } else {
            note->SetEnded();
        }
        MoveCurrentPastEnded();
        return true;
    }
    return false;
}

void PendingNoteList::Remove(PendingChord* chord) {
    PendingChord* before = nullptr;
    for (PendingChord* c = _first; c; before = c, c = c->Next()) {
        if (c != chord) continue;
        if (before)
            before->SetNext(c->Next());
        else
            _first = c->Next();
        if (_last == c) _last = before;
        // The pointers into the list are moved off the chord before it is freed.
        if (_current == c) _current = c->Next();
        const int channel = c->GetChannel() & 0x0F;
        if (_lastOfChannel[channel] == c) {
            _lastOfChannel[channel] = nullptr;
            // The chain runs forward only, so the channel's new last chord is found by a pass from
            // the start, where the last match stays.
            for (PendingChord* k = _first; k; k = k->Next())
                if (k != c && k->GetChannel() == c->GetChannel()) _lastOfChannel[channel] = k;
        }
        delete c;
        return;
    }
}

bool PendingNoteList::ChannelChordsEnded(int channel) const {
    for (PendingChord* c = _current; c; c = c->Next())
        if (c->GetChannel() == channel && !c->AllEnded()) return false;
    return true;
}

bool PendingNoteList::ChannelChordsEndedButLast(int channel) const {
    PendingChord* last = LastChordOfChannel(channel);
    for (PendingChord* c = _current; c; c = c->Next())
        if (c != last && c->GetChannel() == channel && !c->AllEnded()) return false;
    return true;
}

void PendingNoteList::AdvanceSounding(int32_t delta) {
    for (PendingChord* c = _current; c; c = c->Next())
        c->Advance(delta);
}

void PendingNoteList::MoveCurrentPastEnded() {
    // An empty chord also reports that all has ended; the test for a first note keeps the current
    // chord from moving past one that has no notes yet.
    while (_current && _current->AllEnded() && _current->FirstNote())
        _current = _current->Next();
}
