#pragma once

#include <cstdint>

class Chords;
class GenericNote;
class GraphicPort;
class Measure;
class NoteOff;
class NoteOn;
class Pause;
class SoundEvent;
class Voice;
class VoiceSymbol;

// The sound events of the notation, kept in step with it. Every note of an
// ordinary chord carries a NoteOn on the TimeOn of its chord's start and a
// NoteOff on the TimeOff of its end, both time marks of its measure; a note
// tied from an earlier note of the same pitch has no NoteOn, one tied to a
// later note no NoteOff, so that a chain of tied notes sounds once. Rests
// carry nothing but take their time. A time in a measure is a beat counted
// from 1 and a clock in 1/32000 of that beat, the beat being the measure's
// time-signature denominator brought down to a power of two.
//
// The insert operations run once the symbol stands at its place in its voice
// with its duration, notes and ties; the remove operations run while it still
// stands there. Inserting or removing a chord or rest moves every event of the
// later chords of the voice by the time it takes. Main thread, inside the
// caller's edit step. `port` only reaches the pitch computation.

// A time in a measure (beat from 1, clock 0..31999) or an offset (beats, clock).
struct SoundTime {
    int32_t beat;
    int32_t clock;
    bool operator==(const SoundTime&) const = default;
};

// The measure's beat unit as the sound events count it: its denominator, or
// the largest power of two below it when it is none (6 counts as 4, 3 as 2);
// a denominator below 1, from a damaged file, counts as 4.
int16_t ReducedBeatUnit(Measure* measure);
// The same for a denominator.
int16_t ReducedBeatUnit(int32_t unit);
// A duration in thousandths of a whole note as an offset of beats and clocks.
SoundTime DurationOffset(double thousandths, int16_t unit);
// The time that lies `thousandths` after the start of the measure.
SoundTime TimeAtPosition(double thousandths, int16_t unit);
// start + offset, the clocks carried into the beats.
SoundTime AddSoundTime(SoundTime start, SoundTime offset);
// The time a position in whole notes from the start of the measure takes, as
// the grace timing converts it.
SoundTime TimeAtWholes(double wholes, int16_t unit);

// The duration of a chord or rest in thousandths of a whole, dots and tuplets included.
double SymbolThousandths(VoiceSymbol* symbol);
// The sum of the durations of the voice's symbols before the symbol, grace
// chords left out (the whole voice when it is not in it).
double SymbolStartThousandths(VoiceSymbol* symbol);
// What the symbol adds to the start of the symbols after it in its voice: its
// duration, nothing for a grace chord or a symbol leaving its voice.
double SymbolThousandthsInVoice(VoiceSymbol* symbol);
// The measure that holds the voice of the note's chord; null when none.
Measure* MeasureOfNote(GenericNote* note);
Voice* VoiceOfNote(GenericNote* note);

// The start time of the note's chord in its voice.
void GetSymbolStartTime(GenericNote* note, int32_t& beat, int32_t& clock);
// Whether a tie joins the note with an earlier (later) note of the same
// pitch; a tie between two pitches does not join their sounds, nor a tie to
// or from a grace note, which always has both its events, nor a tie across a
// grace note of its pitch, which strikes the tied key again.
bool IsTiedFromPrevious(GenericNote* note);
bool IsTiedToNext(GenericNote* note);
// The tie partners: the earlier (later) note that a tie of the same pitch joins with this one.
GenericNote* TiedPreviousNote(GenericNote* note);
GenericNote* TiedNextNote(GenericNote* note);
// The first NoteOn (NoteOff) among the note's events, null when none.
NoteOn* FindNoteOn(GenericNote* note);
NoteOff* FindNoteOff(GenericNote* note);

void InsertSymbolEvents(GraphicPort* port, VoiceSymbol* symbol);
void RemoveSymbolEvents(VoiceSymbol* symbol);
void InsertChordEvents(GraphicPort* port, Chords* chord);
// InsertSymbolEvents for a symbol whose start in its voice the caller knows
// (SymbolStartThousandths, summed as the caller writes the voice in order).
void InsertSymbolEventsAt(GraphicPort* port, VoiceSymbol* symbol, double startThousandths);
void RemoveChordEvents(Chords* chord);
// The events of a chord's first note, after moving the later chords.
void InsertNoteEvents(GraphicPort* port, GenericNote* note);
void InsertNoteEventsUntied(GraphicPort* port, GenericNote* note);
// The events of a note added to a chord whose time is in place.
void AddChordNoteEvents(GraphicPort* port, GenericNote* note);
void AddChordNoteEventsUntied(GraphicPort* port, GenericNote* note);
// The events of every chord of a voice that has none, chord by chord in the
// voice's order: each note's as AddChordNoteEvents makes them, then the
// chord's pitches written. The chords' start times are summed in one walk of
// the voice instead of one walk per note.
void AddVoiceChordEvents(GraphicPort* port, Voice* voice);
// Deletes the note's events and releases their marks; nothing else moves.
void DeleteNoteEvents(GenericNote* note);
// The events of the chord's last note go, then the chord's time leaves the voice.
void RemoveChordTime(GenericNote* lastNote);
void InsertSymbolTime(Pause* rest);
void RemoveSymbolTime(Pause* rest);

// Re-hangs one event at its time plus (minus) the offset. A note's event that
// would fall before the measure's first beat lands on (1, 0); a grace note's
// event that would is deleted.
void ShiftSoundEventLater(Measure* measure, SoundEvent* event, int32_t dBeats, int32_t dClock);
void ShiftSoundEventEarlier(Measure* measure, SoundEvent* event, int32_t dBeats, int32_t dClock);

// The MIDI key of the note from its staff position and the clef in force,
// without its accidental (middle C 60).
int32_t GetNoteMidiPitch(GraphicPort* port, GenericNote* note);
// Writes the key with the note's accidental into every event of the note.
void UpdateNotePitch(GraphicPort* port, GenericNote* note);

// Tied notes: joined when the earlier note has no NoteOff and the later no NoteOn.
bool AreTiedEventsJoined(GenericNote* first, GenericNote* second);
// The earlier note's NoteOff and the later note's NoteOn go; notes of two
// pitches, a grace note with its partner, and two notes with a grace note of
// their pitch between them keep their events.
void JoinTiedNoteEvents(GraphicPort* port, GenericNote* first, GenericNote* second);
// Puts the two notes in time order (exchanging them in place) and, when they
// are joined, gives the earlier a NoteOff at its chord's end and the later a
// NoteOn at its chord's start.
void SplitTiedNoteEvents(GraphicPort* port, GenericNote*& first, GenericNote*& second);

// The NoteOn velocities that a removal keeps for the insertion that follows
// it in the same edit step (the events of a chord rebuilt from the notation
// keep the velocities that dynamics, the velocity command or recording gave).
// Forgotten at the end of every edit step.
void ForgetKeptVelocities();
// Deletes the note's events as DeleteNoteEvents does, its NoteOn velocity
// kept for the events that the same edit step makes for it again.
void DeleteNoteEventsKeepingVelocity(GenericNote* note);
// The velocity kept for the note, given once; when none is kept, the one the
// dynamics mark that governs its chord gives (GoverningVelocity).
int16_t TakeKeptVelocity(GenericNote* note);
// The velocity a note that starts to sound without one of its own takes (a
// note made anew, one a lost tie no longer holds on): the one the dynamics
// mark that governs its chord gives (DynamicMarkVelocities), the score's own
// where none does or the chord stands in no measure yet.
int16_t GoverningVelocity(GenericNote* note);
