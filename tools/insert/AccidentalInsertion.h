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

// The note under a page point of the window's current page, null for none.
// The click dispatcher installs FindAccidentalNoteAt at start-up; tests may
// install their own.
using NoteFinder = Note* (*)(WindowZuna* window, GraphicPort* port, int32_t pageX, int32_t pageY);
void SetAccidentalNoteFinder(NoteFinder finder);

// The note head under the page point by the window sheet's hit test (FindNoteAt:
// within a quarter line space of the head). The sheet passes over the objects
// of a voice that the tool bar's voice filter hides, so a hidden voice's note
// is never found. Null without a window or sheet, or for a point on no note.
Note* FindAccidentalNoteAt(WindowZuna* window, GraphicPort* port, int32_t pageX, int32_t pageY);

// x and y are system-relative (x less the page's left margin, y less the
// system's top), as the dispatcher hands them over. False when no note lies
// under the point or no finder is installed.
bool InsertAccidentalAtPoint(WindowZuna* window, GraphicPort* port, Page* page, System* system, int32_t x,
                             int32_t y, const char* descriptor);
