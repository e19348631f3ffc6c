#include "edit/notes/PlaybackUpkeep.h"

#include "edit/notes/ImpliedAccidental.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEventUpkeep.h"

void PlaybackUpkeep::DeleteNoteEvents(GenericNote* note) {
    SoundEventUpkeep::DetachNoteEvents(note);
}

void PlaybackUpkeep::RemoveChordTime(GenericNote* lastNote, Chords* chord) {
    SoundEventUpkeep::DetachNoteEvents(lastNote);
    if (_timeline.removeChordTime) _timeline.removeChordTime(chord);
}

void PlaybackUpkeep::RemoveGraceChordTime(GenericNote* lastNote) {
    SoundEventUpkeep::DetachNoteEvents(lastNote);
    if (_timeline.removeGraceChordTime) _timeline.removeGraceChordTime(lastNote);
}

void PlaybackUpkeep::RemoveRestTime(Pause* rest) {
    if (_timeline.removeRestTime) _timeline.removeRestTime(rest);
}

void PlaybackUpkeep::RemoveSymbolEvents(VoiceSymbol* symbol) {
    if (symbol && _timeline.removeSymbolEvents) _timeline.removeSymbolEvents(symbol);
}

void PlaybackUpkeep::InsertSymbolEvents(VoiceSymbol* symbol) {
    if (symbol && _timeline.insertSymbolEvents) _timeline.insertSymbolEvents(symbol);
}

void PlaybackUpkeep::UpdateVoiceGraceTiming(Voice* voice) {
    if (voice && _timeline.updateVoiceGraceTiming) _timeline.updateVoiceGraceTiming(voice);
}

void PlaybackUpkeep::SplitTiedNoteEvents(GenericNote* first, GenericNote* last) {
    if (first && last && _timeline.splitTiedNoteEvents) _timeline.splitTiedNoteEvents(first, last);
}

void PlaybackUpkeep::JoinTiedNoteEvents(GenericNote* first, GenericNote* last) {
    if (first && last && _timeline.joinTiedNoteEvents) _timeline.joinTiedNoteEvents(first, last);
}

bool PlaybackUpkeep::AddChordNoteEvents(GenericNote* note) {
    if (!note || !_timeline.addChordNoteEvents) return false;
    _timeline.addChordNoteEvents(note);
    return true;
}

bool PlaybackUpkeep::SetNoteVelocity(GenericNote* note, int16_t velocity) {
    NoteOn* start = note ? SoundEventUpkeep::FindNoteOn(note) : nullptr;
    if (!start) return false;
    start->SetVelocity(velocity);
    return true;
}

void PlaybackUpkeep::UpdateNotePitch(GraphicPort* port, Note* note) {
    SoundEventUpkeep::SetNotePitch(note, SoundingPitch(port, note));
}
