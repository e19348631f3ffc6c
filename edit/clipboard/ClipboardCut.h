#pragma once

#include <cstdint>

class GraphicPort;
class WindowSheet;
class WindowZuna;

// Edit > "Couper": the selection is collected exactly as a copy collects it
// (a cut still pending is finished first), then everything collected leaves
// the score at once (ClipboardLists names it; a paste clones it from there):
// the chords and rests leave their voices (DetachCutVoiceSymbols), the
// dynamics and staff texts their measure staves, the page texts their page,
// the anchors of hairpins and slurs their measure staves (the clipboard
// keeps the measure staff of each). They are erased first and deleted only
// when the cut is finished (EndPendingCut). A cross-staff beam that the
// selection covers only in part is taken apart first, once. With automatic
// spacing, the measures whose voices lost a chord or rest are laid out again
// by time (RespaceRetimedMeasures), as "Effacer" lays them out. Runs inside
// the command's edit step, which the clipboard notes as the cut's. True when
// measures were laid out again: the window is then drawn afresh in full.
bool CutSelection(GraphicPort* port, int16_t voice, WindowZuna* window);

// Each cross-staff beam of the selected chords and rests of which some member
// is not selected (a stem with a note outside the area, a rest outside it)
// is dissolved for all its members, its cross-staff stems split per staff.
void DissolvePartlyCutCrossBeams(GraphicPort* port, WindowSheet* sheet, int16_t voice);

// The detach passes of the marks, each over its clipboard list.
void DetachCutDynamics(WindowSheet* sheet);
void DetachCutStaffTexts(WindowSheet* sheet);
void DetachCutPageTexts(WindowSheet* sheet);
void DetachCutHairpins(WindowSheet* sheet);
void DetachCutSlurs(WindowSheet* sheet);
