#pragma once

#include <cstdint>

class DrawPatch;
class GraphicPort;
class SystemCrd;
class WindowSheet;
class WindowZuna;

// The eraser: a click in eraser mode deletes the one object that the window
// sheet reports under the page point, by the deletion of its kind. Spanning
// marks, slurs and chords are confirmed geometrically first (the sheet names
// only the anchor or the chord symbol touched); rests and notes go only when
// they are in the given voice or all voices are shown. Accidentals, line-start
// clefs, beams, stems, handles and any other kind are left alone, and so is
// everything when the confirmation fails. A chord or rest taken out of its
// voice makes the later ones sound earlier: where the document spaces
// automatically, the measure is laid out by time again and the window drawn
// afresh, as after "Effacer". The caller has opened the edit step
// and cleared the edit range, and closes the step and updates the window
// afterwards, so one click is one undo step.
//
// x and y are the page point; the coordinate names the document, the page and
// the system under the point.
void EraseAtPoint(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x, int32_t y,
                  int16_t voice, bool allVoices);

// Free graphic objects (lines, rectangles, ellipses) are deleted by the
// graphics tools: the eraser offers them every hit object first, and the hook
// answers whether it took the object. Without a hook nothing is taken.
using GraphicObjectEraser = bool (*)(GraphicPort* port, WindowSheet* sheet, DrawPatch* object, int32_t x,
                                     int32_t y);
void SetGraphicObjectEraser(GraphicObjectEraser eraser);
