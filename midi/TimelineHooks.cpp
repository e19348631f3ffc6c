/*
 * Adapts the sound-event functions to the signatures that the editing code calls through, and
 * hands them over in one table. Most wrappers go from a symbol to its voice and do nothing when
 * there is none, so an edit on a symbol outside a voice has no effect on the timeline. Those that
 * move the voice's time then have its grace runs timed again. Install must run before the first
 * edit that relies on the hooks.
 */
#include "midi/TimelineHooks.h"

#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "midi/MIDIGrace.h"
#include "midi/MIDIUtility.h"
#include "midi/VoiceLeaving.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "store/MemoryManager.h"

namespace {

// The hooks carry no port: the pitch is read from the note's place, clef and
// key, which need none.
GraphicPort* const kNoPort = nullptr;

Voice* VoiceOfTimelineSymbol(VoiceSymbol* symbol) {
    return symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
}

// Grace runs borrow from their neighbours: after the voice's timeline moved,
// they are timed again, the symbol that leaves the voice left out.
void RetimeGraceRuns(Voice* voice) {
    if (VoiceHasGraceChords(voice)) UpdateVoiceGraceTiming(kNoPort, voice);
}

void TimelineRemoveChordTime(Chords* chord) {
    // The notes are collected before any time is removed, and a chord without notes ends here:
    // back() below needs at least one element.
    const std::vector<GenericNote*> notes = CollectChildren<ChordNoteRel>(chord);
    Voice* voice = VoiceOfTimelineSymbol(AsVoiceSymbol(chord));
    if (notes.empty() || !voice) return;
    // The scope has to span both calls below: the chord still stands in the voice's list, and the
    // grace retiming would otherwise count it as a neighbour. It ends by itself on return.
    VoiceLeaving leaving(AsVoiceSymbol(chord));
    RemoveChordTime(notes.back());
    RetimeGraceRuns(voice);
}

void TimelineRemoveRestTime(Pause* rest) {
    Voice* voice = VoiceOfTimelineSymbol(AsVoiceSymbol(rest));
    if (!voice) return;
    VoiceLeaving leaving(AsVoiceSymbol(rest));
    RemoveSymbolTime(rest);
    RetimeGraceRuns(voice);
}

void TimelineRemoveSymbolEvents(VoiceSymbol* symbol) {
    if (VoiceOfTimelineSymbol(symbol)) RemoveSymbolEvents(symbol);
}

void TimelineInsertSymbolEvents(VoiceSymbol* symbol) {
    Voice* voice = VoiceOfTimelineSymbol(symbol);
    if (!voice) return;
    InsertSymbolEvents(kNoPort, symbol);
    // Unlike the two removals, no VoiceLeaving scope is set: the symbol stays in the voice, so the
    // grace runs must reckon with it.
    RetimeGraceRuns(voice);
}

void TimelineSplitTiedNoteEvents(GenericNote* first, GenericNote* last) {
    SplitTiedNoteEvents(kNoPort, first, last);
}

void TimelineJoinTiedNoteEvents(GenericNote* first, GenericNote* last) {
    JoinTiedNoteEvents(kNoPort, first, last);
}

void TimelineRemoveGraceChordTime(GenericNote* note) {
    RemoveGraceFromRun(kNoPort, note);
}

void TimelineUpdateVoiceGraceTiming(Voice* voice) {
    if (voice) UpdateVoiceGraceTiming(kNoPort, voice);
}

void TimelineAddChordNoteEvents(GenericNote* note) {
    auto* plain = dynamic_cast<Note*>(note);
    if (!plain || !ChordNoteRel::GetChord(note)) return;
    // A grace note takes its time from its run, so the whole group is timed again and the ordinary
    // path below is skipped.
    if (plain->IsGrace()) {
        // The note's run is timed anew with the document's preferences.
        UpdateGraceGroupTiming(kNoPort, note);
        return;
    }
    AddChordNoteEvents(kNoPort, note);
    UpdateNotePitch(kNoPort, note);
}

// Fits the separate tie hook, whose signature has Note pointers and a port. The port given by the
// caller is passed on here instead of kNoPort.
void SplitTiedNotesOfTie(GraphicPort* port, Note* first, Note* second) {
    GenericNote* earlier = first;
    GenericNote* later = second;
    SplitTiedNoteEvents(port, earlier, later);
}

} // namespace

void TimelineHooks::Install() {
    // The braces clear the table first, so that an entry not assigned below is null and not an
    // indeterminate pointer.
    PlaybackUpkeep::Timeline timeline{};
    timeline.removeChordTime = &TimelineRemoveChordTime;
    timeline.removeRestTime = &TimelineRemoveRestTime;
    timeline.removeSymbolEvents = &TimelineRemoveSymbolEvents;
    timeline.insertSymbolEvents = &TimelineInsertSymbolEvents;
    timeline.splitTiedNoteEvents = &TimelineSplitTiedNoteEvents;
    timeline.removeGraceChordTime = &TimelineRemoveGraceChordTime;
    timeline.updateVoiceGraceTiming = &TimelineUpdateVoiceGraceTiming;
    timeline.joinTiedNoteEvents = &TimelineJoinTiedNoteEvents;
    timeline.addChordNoteEvents = &TimelineAddChordNoteEvents;
    PlaybackUpkeep::Install(timeline);
    SetSplitTiedNoteEventsHook(&SplitTiedNotesOfTie);
    MemoryManager::AddAfterStepHook(&ForgetKeptVelocities);
    MemoryManager::AddAfterStepHook(&PlaybackUpkeep::ForgetMovedChords);
}
