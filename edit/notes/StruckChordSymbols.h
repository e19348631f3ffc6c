#pragma once

#include <vector>

class ChordSymbol;
class MeasureStaff;

// The symbols of the chords that the voices of the measure staff strike, each
// once, in the voices' order: the chords whose drawn ink a mark or a verse
// near the staff must keep clear of.
std::vector<ChordSymbol*> ChordSymbolsOf(MeasureStaff* cell);
