/*
 * Keeps playback events in step with edits of the notation. Work on a single note's events goes to
 * SoundEventUpkeep, while work on a voice's timeline goes through the function pointers in
 * _timeline, each tested before its call so that an empty slot skips the step. The refresh
 * functions narrow from staff to voice to note, and RefreshNotePitch does the actual work: it
 * compares keys, rewrites the events and then settles the ties. The moved chords are shared state
 * for one edit step, filled by NoteMovedChord and read by TimeBeforeStep until they are cleared.
 */
#include "edit/notes/PlaybackUpkeep.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/KindCast.h"

#include <vector>

namespace {

// The notes at the other ends of the note's ties.
std::vector<GenericNote*> TiePartnersOf(GenericNote* note) {
    std::vector<GenericNote*> partners;
    for (NoteAttribute* attribute : CollectChildren<GenericNoteAttributeRel>(note)) {
        // A note's attributes can be of other kinds; those, and marks that belong to no tie, fall
        // through the chain of null tests.
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
        MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
        GenericNote* partner = other ? GenericNoteAttributeRel::GetGenericNote(other) : nullptr;
        // A tie whose other mark sits on the same note is left out, as a note cannot be joined to
        // or split from itself.
        if (partner && partner != note) partners.push_back(partner);
    }
    return partners;
}

// Whether an event of the note carries another key than the one given.
bool SoundsOtherKey(Note* note, int32_t key) {
    // A note without events gives false, so RefreshNotePitch then stops before it touches the
    // ties.
    for (SoundEvent* event : LinkedChildrenOf<GenericNoteSoundEventRel>(note))
        if (event->GetPitch() != key) return true;
    return false;
}

} // namespace

// The empty result keeps "not moved" apart from a chord that started at 0.0. NoteMovedChord keeps
// the first time it is given: a chord noted at 0.25 and again at 0.5 still answers 0.25.
std::optional<double> PlaybackUpkeep::TimeBeforeStep(Chords* chord) {
    const auto moved = _movedChords.find(chord);
    if (moved == _movedChords.end()) return std::nullopt;
    return moved->second;
}

void PlaybackUpkeep::DeleteNoteEvents(GenericNote* note) {
    SoundEventUpkeep::DetachNoteEvents(note);
}

void PlaybackUpkeep::RemoveChordTime(GenericNote* lastNote, Chords* chord) {
    SoundEventUpkeep::DetachNoteEvents(lastNote);
    // Only this step depends on playback; the note's events are already detached above, whether or
    // not the slot is filled.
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

// True says that the operation was installed and called, not that it produced events.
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

// Writes the pitch without comparing it first and leaves the ties alone, unlike RefreshNotePitch.
void PlaybackUpkeep::UpdateNotePitch(GraphicPort* port, Note* note) {
    SoundEventUpkeep::SetNotePitch(note, SoundingPitch(port, note));
}

void PlaybackUpkeep::RefreshNotePitch(Note* note) {
    if (!note) return;
    const int32_t key = SoundingPitch(nullptr, note);
    // When every event already has the key, nothing is written and the ties are not looked at,
    // which keeps a refresh of a whole staff cheap.
    if (!SoundsOtherKey(note, key)) return;
    SoundEventUpkeep::SetNotePitch(note, key);
    // A tie joins the sounds of two notes of one pitch only: the partners
    // whose pitch the note now shares sound on as one note, the others apart
    // (each operation leaves a pair that already is so as it is).
    const int32_t natural = NaturalPitch(nullptr, note);
    for (GenericNote* partner : TiePartnersOf(note)) {
        auto* other = KindCast<Note>(partner);
        // NaturalPitch needs a Note, so partners of another kind are passed over.
        if (!other) continue;
        // The tie is decided by the natural pitches of both notes, not by the key just written to
        // the events.
        if (NaturalPitch(nullptr, other) == natural)
            JoinTiedNoteEvents(note, other);
        else
            SplitTiedNoteEvents(note, other);
    }
}

// Symbols that are not chords are skipped, and a chord member that is not a Note becomes null,
// which RefreshNotePitch ignores.
void PlaybackUpkeep::RefreshVoicePitches(Voice* voice) {
    if (!voice) return;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
        if (auto* chord = KindCast<Chords>(symbol))
            for (GenericNote* note : CollectChildren<ChordNoteRel>(chord))
                RefreshNotePitch(KindCast<Note>(note));
}

void PlaybackUpkeep::RefreshStaffPitches(MeasureStaff* first, MeasureStaff* last) {
    for (MeasureStaff* cell = first; cell; cell = DocMeasureStaffRel::NextMeasureStaff(cell)) {
        for (Voice* voice : CollectChildren<MeasureStaffVoiceRel>(cell))
            RefreshVoicePitches(voice);
        // Tested after the voices are done, so `last` itself is refreshed. With `first` equal to
        // `last` exactly one measure staff is handled; a `last` that the walk never meets lets it
        // run to the end of the staff.
        if (cell == last) return;
    }
}
