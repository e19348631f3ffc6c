#pragma once

#include <cstdint>

class DrawPatch;
class GraphicPort;
class Note;
class SelectableObj;
class SystemCrd;
class WindowZuna;

// The starters of the drags: a grabbed object becomes a running drag of the
// class that moves it (DragSession), with a selection of the dragged
// elements. The score view then feeds the drag until the button is released.

// Starts the drag of a note from the page point (x, y) of the press.
void StartNoteDrag(GraphicPort* port, WindowZuna* window, Note* note, int32_t x, int32_t y);

// The hit test's drag of a symbol: starts the drag that matches the object
// under the press and answers true, or answers false (the object is then
// selected). So far notes are dragged; the other symbols are selected.
bool StartSymbolDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit, int32_t x,
                            int32_t y);

// The drag of the selected handles of the pressed handle's kind (stems, bar
// lines, staves, ties, tuplets and slurs; another kind starts nothing): with arrowKey 0 a drag of
// the mouse that runs on with the pointer events, with an arrow key one step
// of one page unit, committed at once. A press on a handle that was selected
// (clickDeselects) unselects it when the button comes up without motion.
// After a bar-line, staff or slur drag the window is redrawn whole.
void StartSymbolDrag(GraphicPort* port, WindowZuna* window, SelectableObj* handle, int16_t arrowKey,
                     bool clickDeselects);

// Installs the drag tools in the hit test, the window's closing and the
// deletion's clearing of edit targets: called once at start-up.
void InstallDragTools();
