#pragma once

#include <cstdint>
#include <string>

class ChordCrd;
class ChordSymbolCrd;
class GraphicPort;
class SystemCrd;
class Tremolo;
class WindowSheet;

// Tremolo strokes (one to four) on a chord, put by clicking its stem with a
// tremolo tool of the palette. The tremolo belongs to the chord, and it is
// toggled as the note attributes are: a click replaces the chord's tremolo,
// and a click with the tremolo it already has takes it off. Every operation
// runs inside the caller's edit step.

// The click entry: the stem of the voice under the system-relative point (x
// from the page's left margin, y from the system's top) in the measure under
// it; a point on no stem of that voice, or the stem of a chord symbol that
// several chords share, changes nothing.
void InsertTremolo(const SystemCrd& crd, WindowSheet* sheet, int16_t voice, GraphicPort* port, int32_t x,
                   int32_t y, const char* descriptor);
// "TremoloUno" .. "TremoloQuattro" for the descriptor that contains
// "_TremoloUno_" .. "_TremoloQuattro_"; empty for any other.
std::string TremoloGlyphName(const char* descriptor);
// Sets the chord coordinate's chord to the first chord of the chord symbol;
// true when the chord symbol holds no second chord.
bool GetSoleChord(const ChordSymbolCrd& chordSymbol, ChordCrd& chord);
// The chord's first tremolo, null for none.
Tremolo* FindTremolo(const ChordCrd& chord);
// The toggle on the coordinate's chord; with a sheet, filed on the
// coordinate's page.
void ApplyTremolo(GraphicPort* port, WindowSheet* sheet, ChordCrd& chord, const std::string& glyphName);

// Fills the tremolo's click slot when it is empty.
void InstallTremoloEntry();
