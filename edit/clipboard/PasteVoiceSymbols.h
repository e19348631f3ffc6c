#pragma once

#include <cstdint>

class Chords;
class MeasureStaffCrd;
class Voice;
class VoiceSymbol;
struct PasteContext;

// The first pass of a paste: every copied chord and rest is cloned into a
// voice of its mapped target measure staff at the paste position, in time
// order among the symbols there, with its chord symbol, stems, notes, beam
// or flag, attributes, tuplet marks, playback events, velocities and shown
// accidentals. A symbol that would overfill its measure while standing last
// in its voice goes on to the start of the next measure (the measure is
// checked before anything is made, so nothing has to be taken back); one that
// would overfill it elsewhere refuses the whole paste, and so does a symbol
// whose measure is a multi-measure rest (it stands for empty bars that hold
// no music of their own), and a symbol of a copied staff that would fall
// below the target's last staff (the caret on too low a staff for all the
// staves copied: the music of the staves past the last would be lost).
enum class VoicePasteResult {
    Pasted,
    MeasureFull,      // refused: the caller rolls the whole paste back
    MultiMeasureRest, // refused likewise
    PastLastStaff,    // refused likewise
};
VoicePasteResult PasteVoiceSymbols(PasteContext& context, MeasureStaffCrd target, int32_t position);

// Clones the source chord's chord symbol (once per source chord symbol in the
// target measure), its stems that hold notes of the chord (once per source
// stem) and its notes into the new chord, which stands in its voice already.
void PasteChord(PasteContext& context, const MeasureStaffCrd& target, Chords* newChord, Chords* sourceChord,
                int32_t position);
// Whether no symbol would stand after one placed at the position in the voice.
bool WouldStandLast(Voice* voice, int32_t position);
// The playback events of a new chord or rest.
void CreatePastedSoundEvents(PasteContext& context, Voice* voice, VoiceSymbol* symbol);
// Adds the voice once to the voices to finish (respace, redraw) or to re-time (grace notes).
void NotePastedVoice(Voice* voice);
void NoteGraceVoice(Voice* voice);
