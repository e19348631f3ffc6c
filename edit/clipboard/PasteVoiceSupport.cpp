/*
 * Finishes chords and rests that the paste has just cloned: finds their voice, sets a rest's
 * offset, shifts notes for a different clef, makes playback events and carries velocities over.
 * Notes of the source and the new chord are matched by their index in the chord, so both have to
 * list their notes in the same order. CopyPastedVelocities writes only into note-ons that exist
 * already, so the events have to be made before it runs.
 */
#include "edit/clipboard/PasteVoiceSupport.h"

#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PasteRebuild.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/UntiedNoteEvents.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kPasteVoiceSupportFile = "ZunaClipboard";
constexpr int16_t kUnknownVelocity = 64;

std::vector<GenericNote*> NotesOfInPasteVoiceSupport(Chords* chord) {
    return CollectChildren<ChordNoteRel>(chord);
}

// The events a chord's notes get when no playback timeline is installed:
// each its own note-on and note-off at the chord's start and end in the voice.
void AttachChordNoteEvents(GraphicPort* port, Voice* voice, Chords* chord) {
    for (GenericNote* generic : Children<ChordNoteRel>(chord))
        if (auto* note = dynamic_cast<Note*>(generic)) AttachUntiedNoteEvents(port, voice, chord, note);
}

} // namespace

Voice* FindOrAddVoice(MeasureStaff* measureStaff, uint16_t number) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return MeasureStaffVoiceRel::NewVoice(measureStaff, number);
}

void PlacePastedRest(PasteContext& context, Measure* targetMeasure, Pause* newRest, Pause* sourceRest,
                     int32_t x) {
    newRest->SetOffset(x, newRest->GetOffset().v);
    RebuildBeamForSymbol(context, sourceRest, newRest, targetMeasure);
}

void AddClefShift(PasteContext& context, Chords* sourceChord, MeasureStaff* sourceMeasureStaff,
                  MeasureStaff* targetMeasureStaff, Chords* newChord) {
    // One shift serves the whole chord: the clefs in force are looked up at the first note on each
    // side. When either chord is empty, or its first entry is no Note, nothing moves and the flag
    // keeps its value.
    std::vector<GenericNote*> sourceNotes = NotesOfInPasteVoiceSupport(sourceChord);
    std::vector<GenericNote*> newNotes = NotesOfInPasteVoiceSupport(newChord);
    auto* sourceFirst = sourceNotes.empty() ? nullptr : dynamic_cast<Note*>(sourceNotes.front());
    auto* newFirst = newNotes.empty() ? nullptr : dynamic_cast<Note*>(newNotes.front());
    if (!sourceFirst || !newFirst) return;
    const uint8_t from = FindClefInForce(context.port, sourceMeasureStaff, sourceFirst);
    const uint8_t to = FindClefInForce(context.port, targetMeasureStaff, newFirst);
    const int16_t shift = ClefChangeShift(from, to);
    // The flag is only raised here, so a later chord with a shift of 0 does not take it back.
    if (shift != 0) context.clefShift = true;
    for (GenericNote* generic : newNotes)
        if (auto* note = dynamic_cast<Note*>(generic)) note->SetStep(int16_t(note->GetStep() + shift));
}

NoteOn* NoteOnOf(GenericNote* note) {
    Check(note != nullptr, "gn", kPasteVoiceSupportFile, __LINE__);
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* on = dynamic_cast<NoteOn*>(event)) return on;
    return nullptr;
}

void CopyPastedVelocities(PasteContext& context, Chords* newChord, Chords* sourceChord) {
    std::vector<GenericNote*> newNotes = NotesOfInPasteVoiceSupport(newChord);
    std::vector<GenericNote*> sourceNotes = NotesOfInPasteVoiceSupport(sourceChord);
    // The shorter list ends the loop: with three new notes and two source notes, the third keeps
    // the velocity its note-on was made with.
    for (size_t i = 0; i < newNotes.size() && i < sourceNotes.size(); ++i) {
        NoteOn* target = NoteOnOf(newNotes[i]);
        if (!target) continue;
        int16_t velocity = kUnknownVelocity;
        // A source note-on of velocity 90 gives 90. Without one, a pending cut that kept 70 for
        // this note gives 70, and with neither the start value stands.
        if (NoteOn* source = NoteOnOf(sourceNotes[i])) {
            velocity = source->GetVelocity();
        } else if (context.source.pendingCut) {
            // Only a pending cut's notes are named by the kept velocities, and
            // they stay alive until the cut is finished.
            if (VelocityElem* kept = ClipboardLists::Instance().velocities.FindFirst(sourceNotes[i]))
                velocity = kept->GetSecond();
        }
        target->SetVelocity(velocity);
    }
}

void CreateSymbolSoundEvents(GraphicPort* port, Voice* voice, VoiceSymbol* symbol) {
    auto* chord = dynamic_cast<Chords*>(symbol);
    // Without an installed timeline a rest gets no events at all; only chords have the fallback.
    if (PlaybackUpkeep::Installed().insertSymbolEvents)
        PlaybackUpkeep::InsertSymbolEvents(symbol);
    else if (chord)
        AttachChordNoteEvents(port, voice, chord);
    // The pitches are set after either branch, once the events have been made; a rest has no notes
    // to set.
    if (!chord) return;
    for (GenericNote* generic : Children<ChordNoteRel>(chord))
        if (auto* note = dynamic_cast<Note*>(generic)) PlaybackUpkeep::UpdateNotePitch(port, note);
}
