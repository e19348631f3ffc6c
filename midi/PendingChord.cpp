/*
 * Keeps the notes of one chord in a singly linked list and divides them by duration. Notes grow
 * through Advance until EndNote marks them ended; SplitAt and EqualiseDurations move the time
 * beyond a cut into tied notes of a new chord, linked directly after this one.
 */
#include "midi/PendingChord.h"

#include "midi/PendingNote.h"

void PendingChord::FreeNotes() {
    while (_notes) {
        PendingNote* next = _notes->GetNext();
        delete _notes;
        _notes = next;
    }
}

void PendingChord::AddNote(PendingNote* note) {
    note->SetNext(_notes);
    _notes = note;
}

PendingNote* PendingChord::FindSoundingNote(uint8_t status, int8_t key) const {
    for (PendingNote* n = _notes; n; n = n->GetNext())
        if (n->GetChannel() == (status & 0x0F) && n->GetKey() == key && !n->IsEnded()) return n;
    return nullptr;
}

PendingChord* PendingChord::NextOfChannel() const {
    for (PendingChord* c = _next; c; c = c->_next)
        if (c->_channel == _channel) return c;
    return nullptr;
}

int32_t PendingChord::HeadDuration() const {
    return _notes ? _notes->GetDuration() : 0;
}

void PendingChord::SetAllDurations(int32_t duration) {
    for (PendingNote* n = _notes; n; n = n->GetNext())
        n->SetDuration(duration);
}

void PendingChord::Advance(int32_t delta) {
    for (PendingNote* n = _notes; n; n = n->GetNext())
        if (!n->IsEnded()) n->SetDuration(n->GetDuration() + delta);
}

// A chord without notes counts as ended too.
bool PendingChord::AllEnded() const {
    for (PendingNote* n = _notes; n; n = n->GetNext())
        if (!n->IsEnded()) return false;
    return true;
}

bool PendingChord::EndNote(uint8_t status, int8_t key) {
    PendingNote* note = FindSoundingNote(status, key);
    if (!note) return false;
    note->SetEnded();
    return true;
}

// Ties to the note are not touched here, so the caller clears them first, as
// PendingNoteList::EndSoundingNote does for the earlier part.
bool PendingChord::RemoveNote(PendingNote* note) {
    PendingNote* before = nullptr;
    for (PendingNote* n = _notes; n; before = n, n = n->GetNext()) {
        if (n != note) continue;
        if (before)
            before->SetNext(n->GetNext());
        else
            _notes = n->GetNext();
        delete n;
        return true;
    }
    return false;
}

PendingChord* PendingChord::SplitAt(int32_t d) {
    auto* after = new PendingChord(_channel, _time + d);
    // AddNote puts each part in front, so the new chord holds the notes in reverse order.
    for (PendingNote* n = _notes; n; n = n->GetNext())
        after->AddNote(n->CutAt(d));
    after->_next = _next;
    _next = after;
    return after;
}

// Durations 4, 6 and 9 all become 4; the rests 2 and 5 go to a chord at time + 4, whose own pass
// leaves 2 and 2 and a last chord with 3, so the result is 2. The recursion ends because each new
// chord lacks at least the shortest note.
int PendingChord::EqualiseDurations() {
    int32_t shortest = -1;
    for (PendingNote* n = _notes; n; n = n->GetNext())
        if (shortest < 0 || n->GetDuration() < shortest) shortest = n->GetDuration();
    PendingChord* after = nullptr;
    for (PendingNote* n = _notes; n; n = n->GetNext()) {
        if (n->GetDuration() == shortest) continue;
        if (!after) after = new PendingChord(_channel, _time + shortest);
        after->AddNote(n->CutAt(shortest));
    }
    if (!after) return 0;
    after->_next = _next;
    _next = after;
    return 1 + after->EqualiseDurations();
}
