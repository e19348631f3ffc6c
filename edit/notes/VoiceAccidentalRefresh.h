#pragma once

class GraphicPort;
class Voice;
class WindowSheet;

// After notes came into a voice or left it, the signs its notes show follow
// the accidental scope again. Under "toute la mesure" a note whose kind equals
// the kind in force loses its sign, and a note whose kind differs gets one
// when it has none (a sign it already shows is kept as it is). Under "une
// seule note" a note without an alteration of its own gets a natural sign
// when an alteration is in force at its step. Rests are skipped; grace notes
// take the grace glyphs. Every chord's signs then stand in their columns
// (SetChordAccidentalColumns), new signs filed in the sheet on their note's
// page (none without a sheet). Inside the caller's edit step.
void RefreshVoiceAccidentals(GraphicPort* port, Voice* voice, WindowSheet* sheet);
