#pragma once

#include <cstdint>
#include <vector>

class BeamMarker;
class GraphicPort;
class WindowSheet;

// "Ajouter une barre", "Supprimer une barre" and "Inverser les barres" of the
// sub-group menu: the beam lines between the selected notes of a beam are
// added or removed one at a time, and the partial beams of the selected
// markers turned to the other side, without regrouping anything. Every voice
// 1 to 8 is visited whatever the tool bar shows; inside the caller's edit step.

// Whether both markers hang on the same beam, or both on none.
bool SameBeam(BeamMarker* a, BeamMarker* b);
// Each marker changes its beam value by one line (step +1 or -1, 0 nothing)
// once for every later marker of the list that is another marker of its beam;
// a beam value stays between one line and the marker's own note value.
void ModifyBeamLines(const std::vector<BeamMarker*>& markers, int16_t step);
// Each marker's partial beam points to the other side.
void InvertBeamSides(const std::vector<BeamMarker*>& markers);

enum class BeamLineCommand { kAddLine, kRemoveLine, kInvertSides };
// The command over the edit range: voice by voice, the first markers of the
// marked chords and rests, the change, and their beams drawn again.
void ApplyBeamLineCommand(GraphicPort* port, WindowSheet* sheet, BeamLineCommand command);
