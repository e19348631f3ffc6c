#pragma once

#include "platform/HookSlots.h"
#include <cstdint>
#include <map>
#include <optional>

class Chords;
class GenericNote;
class GraphicPort;
class MeasureStaff;
class Note;
class Pause;
class Voice;
class VoiceSymbol;

// The upkeep of the playback events that the deletions and the note commands
// ask for when they change the notation. The events of one note (its NoteOn
// and NoteOff on the time marks of its measure) are kept here; what concerns
// a whole voice's timeline (moving the later chords when a duration leaves
// or enters it, the grace timing, the events of two notes whose tie goes)
// belongs to playback, which installs its operations at start-up. Without
// them those steps do nothing, and the note's own events are still removed.
// Main thread, inside an edit step.
class PlaybackUpkeep {
public:
    struct Timeline {
        // The chord's duration leaves its voice's timeline: later chords sound earlier.
        void (*removeChordTime)(Chords* chord);
        // The rest's duration leaves its voice's timeline.
        void (*removeRestTime)(Pause* rest);
        // The chord or rest's events and duration leave the timeline, and come back.
        void (*removeSymbolEvents)(VoiceSymbol* symbol);
        void (*insertSymbolEvents)(VoiceSymbol* symbol);
        // Two notes that were tied get their own events: a note-off at the end
        // of the tie's first note, a note-on at the start of its last note.
        void (*splitTiedNoteEvents)(GenericNote* first, GenericNote* last);
        // The grace chord of the note leaves its voice's grace timing.
        void (*removeGraceChordTime)(GenericNote* note);
        // The grace chords of the voice are timed anew.
        void (*updateVoiceGraceTiming)(Voice* voice);
        // Two notes just tied share their events: the first note's note-off
        // goes and one note-on/note-off span covers both.
        void (*joinTiedNoteEvents)(GenericNote* first, GenericNote* last);
        // A note joined a chord whose events are in place (a grace note: its
        // voice's grace timing).
        void (*addChordNoteEvents)(GenericNote* note);
    };
    // Null members leave their step out.
    static void Install(const Timeline& timeline) { _timeline = timeline; }
    static const Timeline& Installed() { return _timeline; }

    // Unlinks every event of the note from its time mark and destroys it.
    static void DeleteNoteEvents(GenericNote* note);
    // The last note of a chord goes: its events, then the chord's time.
    static void RemoveChordTime(GenericNote* lastNote, Chords* chord);
    // A grace note that was the last of its grace chord goes.
    static void RemoveGraceChordTime(GenericNote* lastNote);
    static void RemoveRestTime(Pause* rest);
    static void RemoveSymbolEvents(VoiceSymbol* symbol);
    static void InsertSymbolEvents(VoiceSymbol* symbol);
    static void UpdateVoiceGraceTiming(Voice* voice);
    // Always the tie's first note, then its last: the note-off goes to the
    // first, the note-on to the second.
    static void SplitTiedNoteEvents(GenericNote* first, GenericNote* last);
    static void JoinTiedNoteEvents(GenericNote* first, GenericNote* last);
    // Installed: the note's events through the timeline, true; false otherwise.
    static bool AddChordNoteEvents(GenericNote* note);
    // The velocity with which the note starts to sound (its NoteOn's); a note
    // without a NoteOn (tied from the one before) keeps none. False then.
    static bool SetNoteVelocity(GenericNote* note, int16_t velocity);
    // Writes the note's sounding pitch into each of its events.
    static void UpdateNotePitch(GraphicPort* port, Note* note);
    // After an edit that may have changed the clef in force at the note (its
    // chord moved, a clef came, went or changed before it): when an event
    // carries another key than the note now reads, every event takes the key,
    // and the ties of the note join the sounds of the notes of one pitch and
    // part those of two.
    static void RefreshNotePitch(Note* note);
    // The same for every note of the voice, and of the measure staves of one
    // document staff from `first` through `last` (to the end of the staff
    // when `last` is null).
    static void RefreshVoicePitches(Voice* voice);
    static void RefreshStaffPitches(MeasureStaff* first, MeasureStaff* last);

    // The chords whose start the step moved within their voice (a symbol
    // before them went, came or changed its duration), each with the time it
    // started at before the step, whole notes from its measure's start. The
    // timeline notes them as it moves their events; they are forgotten once
    // the step is over. A chord not noted kept its time.
    static void NoteMovedChord(Chords* chord, double timeBefore) {
        _movedChords.try_emplace(chord, timeBefore);
    }
    static std::optional<double> TimeBeforeStep(Chords* chord);
    static void ForgetMovedChords() { _movedChords.clear(); }

private:
    static inline Timeline _timeline{};
    static inline std::map<Chords*, double> _movedChords;
    static inline const bool _hookSlot = HookSlots::Register("PlaybackUpkeep", [] {
        return _timeline.removeChordTime && _timeline.removeRestTime && _timeline.removeSymbolEvents &&
               _timeline.insertSymbolEvents && _timeline.splitTiedNoteEvents &&
               _timeline.removeGraceChordTime && _timeline.updateVoiceGraceTiming &&
               _timeline.joinTiedNoteEvents && _timeline.addChordNoteEvents;
    });
};
