#pragma once

#include <cstdint>

class GraphicPort;
class Note;
class Page;
class System;
class WindowZuna;

// The accidental palette's click: the accidental of the descriptor
// ("_Diesis_", "_Bemolle_(" ...) on the note under the point, set, toggled or
// bracketed (SetNoteAccidental), its pitch recomputed and its ties removed,
// since tied notes can no longer differ. The dispatcher has opened the edit
// step and updates the window afterwards.

// The note under a page point of the window's current page, null for none:
// installed by the hit testing of the selection layer.
using NoteFinder = Note* (*)(WindowZuna* window, GraphicPort* port, int32_t pageX, int32_t pageY);
void SetAccidentalNoteFinder(NoteFinder finder);

// x and y are system-relative (x less the page's left margin, y less the
// system's top), as the dispatcher hands them over. False when no note lies
// under the point or no finder is installed.
bool InsertAccidentalAtPoint(WindowZuna* window, GraphicPort* port, Page* page, System* system, int32_t x,
                             int32_t y, const char* descriptor);
