#pragma once

class DrawPatch;

// The spanning symbols already drawn in the current drawing pass. A beam, a
// tuplet, a tie, a slur, a hairpin, a repeat ending, an octave, trill or pedal
// line reaches the window sheet through each of its anchors, and each anchor
// draws the whole symbol; these sets let only the first anchor of a pass draw.
// A pass opens and closes by emptying the sets. Shared by all score windows;
// main thread only.

// True when the object is to be drawn in this pass: always for an object that
// is no anchor; for an anchor, when its symbol is not yet drawn in the pass,
// which it then records. An unlinked anchor leads to a null symbol, recorded
// like any other, so only the first unlinked anchor of a kind draws.
bool ShouldDrawInPass(DrawPatch* object);

// Empties the nine sets (beams, tuplets, ties, slurs, hairpins, endings,
// octave, trill and pedal lines).
void ClearMarkSets();
