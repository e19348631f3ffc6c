#pragma once

#include "display/Selection.h"

#include <cstdint>

class BeamSymbol;
class DocStaffCrd;
class VoiceSymbol;

// The builders of the beams of the marked chords and rests, read from the edit
// range. The beam symbol of a rest is the rest's own beam part; the beam
// symbol of a chord is the stem of its first note (a chord symbol shared by
// voices holds one stem per voice, so the first stem of the chord symbol may
// belong to another voice).

// The beam symbol of a chord or a rest; null for a chord without notes or stem.
BeamSymbol* BeamSymbolOf(VoiceSymbol* symbol);
// Plain elements holding the first BeamMarker of the beam symbol of each
// marked chord or rest of voice v, every staff of the range, in score order;
// `work` is scratch space.
Selection SelectBeamMarkers(DocStaffCrd& work, int16_t voice);
// BeamSymbolElements of the selected chords and rests, in the order of SelectVoiceSymbols.
Selection SelectBeamSymbols(const DocStaffCrd& filter, int16_t voice);
// BeamSymbolElements of the marked chords and rests of voice v of one
// document staff, in measure order.
Selection SelectStaffBeamSymbols(const DocStaffCrd& staff, int16_t voice);
// BeamElements of the cross-staff beams of the selected chords and rests, each once.
Selection SelectCrossBeams(const DocStaffCrd& filter, int16_t voice);
