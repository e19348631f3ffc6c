#pragma once

#include <cstdint>
#include <vector>

class Document;
class GenericNote;
class GraceChord;
class GraphicPort;
class Voice;
class VoiceSymbol;

// The sound of grace notes. Consecutive grace chords of a voice form a run;
// a run takes its time either from the end of the symbol before it (its notes
// sound before the beat and that note is cut short) or from the start of the
// symbol after it (they sound on the beat and that note starts late), as the
// document's "GracePref" record says: the run takes the smaller of its grace
// percentage of its own written duration and the cut percentage of the
// lender's duration, and its chords share that time in proportion to their
// written durations. A run with no symbol on the lending side stays silent.
// The values a run was timed with are kept in its chords: the run keeps its
// timing when its voice changes around it (and the timeline check reads it),
// until a grace note enters or leaves the run, which times it anew with the
// document's values.
// Main thread, inside the caller's edit step.

// The document's grace preferences as timing uses them: percentages held to
// 1..100 and whether the run borrows from the previous note.
struct GraceTiming {
    int16_t gracePercent;
    int16_t cutPercent;
    bool fromPrevious;
};
GraceTiming DocumentGraceTiming(Document* document);

// The run that holds the symbol (a grace chord), in voice order.
std::vector<GraceChord*> CollectGraceRun(VoiceSymbol* symbol);
// The written duration of the run in whole notes.
double SumGraceDurations(const std::vector<GraceChord*>& run);
// The symbols just before and after the run (chord or rest), null at either
// end of the voice.
VoiceSymbol* RunPreviousSymbol(const std::vector<GraceChord*>& run);
VoiceSymbol* RunNextSymbol(const std::vector<GraceChord*>& run);
// The whole notes that the run takes from its lender with the values kept in its first chord.
double RunTakenTime(const std::vector<GraceChord*>& run);

// After a grace note was inserted (or its chord made): the run keeps the
// document's preferences, and it and its neighbours are timed again.
void UpdateGraceGroupTiming(GraphicPort* port, GenericNote* graceNote);
// Before the grace chord of the note leaves its voice with its last note: the
// rest of the run is timed without it, with the document's preferences, and
// the neighbours get their time back.
void RemoveGraceFromRun(GraphicPort* port, GenericNote* graceNote);
// Deletes the events of every note of the note's run; nothing else changes.
void DropGraceRunEvents(GenericNote* graceNote);
// Rebuilds the events of the whole voice: every chord from the notation
// (keeping its velocities), then every run timed with the values its chords
// keep (a run never timed takes the document's preferences).
void UpdateVoiceGraceTiming(GraphicPort* port, Voice* voice);
// Whether the voice holds a grace chord.
bool VoiceHasGraceChords(Voice* voice);
