#pragma once

#include <functional>

class ChordSymbol;
class DrawPatch;
class Measure;
class MeasureStaff;
class MeasureSymbol;
class Pause;
class System;
class Voice;
class VoiceSymbol;

// The walks of the page drawing passes from a system down to the attributes of
// single notes: which drawn objects belong to a part of the page, and in what
// order they are handed over. Each object met is handed to the walker's action
// (filing it with drawing for a full page, re-filing it after an edit); the
// walker itself decides nothing else. Within a system all staves come before
// any measure; within a measure the measure itself, then its chords (note
// attributes and beam markers before the chord symbol), endings, codas and
// tempo marks, then per measure staff its staff symbols and per voice the
// attributes and rests (a rest before its beam markers). Chords are reached
// through their chord symbols, never through their voices.
class PageWalker {
public:
    using Action = std::function<void(DrawPatch*)>;
    explicit PageWalker(Action action) : _action(std::move(action)) {}

    // Every staff of the system, the sub-staves of a custom staff included.
    void Staves(System* system);
    // Each measure of the system, its measure symbols, then its measure staves.
    void Measures(System* system);
    void MeasureSymbols(Measure* measure);
    // Every attribute of every note of every stem of the chord symbol.
    void ChordNoteAttributes(ChordSymbol* chordSymbol);
    // The beam markers among the attributes of the chord symbol's first stem.
    void ChordBeamMarkers(ChordSymbol* chordSymbol);
    void MeasureStaves(Measure* measure);
    void StaffMeasureSymbols(MeasureStaff* measureStaff);
    void Voices(MeasureStaff* measureStaff);
    // For each voice symbol: its attributes; a rest, then its beam markers.
    void VoiceSymbols(Voice* voice);
    void VoiceSymbolAttributes(VoiceSymbol* symbol);
    void RestBeamMarkers(Pause* rest);

private:
    void Hand(DrawPatch* object) { _action(object); }

    Action _action;
};
