#pragma once

#include <vector>

class BeamSymbol;
class GraphicPort;
class Voice;
class WindowSheet;

// Re-beaming by the beat: every beam of a sequence of stems and rests is
// removed, then each is hung onto the beam of the one before it by the beat
// grouping of the beaming context (SetCurrentNotePref), and every finished
// beam is laid out and redrawn. Cross-staff beams are kept and passed over.
// Running a pass twice gives the same beams.

// The pass over a sequence of beam symbols in score order.
void RebeamBeamSymbols(GraphicPort* port, WindowSheet* sheet, const std::vector<BeamSymbol*>& symbols);
// The pass over every stem and rest of the voice (the rest itself, or the
// stem of the chord's first note).
void RebeamVoice(GraphicPort* port, WindowSheet* sheet, Voice* voice);
// The beam symbols of the voice in order.
std::vector<BeamSymbol*> VoiceBeamSymbols(Voice* voice);
