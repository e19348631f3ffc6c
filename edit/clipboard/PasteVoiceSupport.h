#pragma once

#include <cstdint>

class Chords;
class GenericNote;
class GraphicPort;
class Measure;
class MeasureStaff;
class NoteOn;
class Pause;
class Voice;
class VoiceSymbol;
class WindowSheet;
struct PasteContext;

// The small operations of the paste that each pasted chord or rest needs.

// The voice of the measure staff with that number, appended when there is none.
Voice* FindOrAddVoice(MeasureStaff* measureStaff, uint16_t number);
// The new rest stands at x (its height kept) and gets the beam or flag of the source rest.
void PlacePastedRest(PasteContext& context, Measure* targetMeasure, Pause* newRest, Pause* sourceRest,
                     int32_t x);
// Moves the new chord's notes by the steps that keep their pitch from the
// clef in force at the source chord to the clef in force at the target; a
// shift other than 0 sets the context's clef-shift flag.
void AddClefShift(PasteContext& context, Chords* sourceChord, MeasureStaff* sourceMeasureStaff,
                  MeasureStaff* targetMeasureStaff, Chords* newChord);
// Each new note gets the velocity of its source note, in chord order: from the
// source note's note-on, else (a cut note whose events are gone) from the
// velocities the cut kept, else 64. New notes without a note-on are left alone.
void CopyPastedVelocities(PasteContext& context, Chords* newChord, Chords* sourceChord);
// The note's first note-on event; null when it has none ("gn" for no note).
NoteOn* NoteOnOf(GenericNote* note);
// The playback events of a chord or rest that stands at its place in its
// voice (grace chords are timed with their whole voice instead): through the
// playback timeline when one is installed, else each note of a chord gets its
// own note-on and note-off at the chord's start and end in the voice; then
// every note of a chord gets its sounding pitch.
void CreateSymbolSoundEvents(GraphicPort* port, Voice* voice, VoiceSymbol* symbol);
