#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Page;
class Staff;
class System;
class WindowZuna;

// The ledger lines that a note would need at the pointer's height, shown
// under the pointer while the note tool inserts notes, and taken away when no
// longer needed. The screen under the lines is saved and put back; a window
// that drew its page anew, scrolled, zoomed or turned the page since the
// lines were drawn drops the saved piece instead of putting it back. Main
// thread only.

// The staff under the page point (the band rule of the click's hit test),
// with its system; null when the page has none there.
Staff* FindStaffAtPoint(Document* document, Page* page, int32_t x, int32_t y, System*& system);
// Shows the lines for the page point of the window's page; the same point
// twice draws nothing.
void ShowInsertionHighlight(WindowZuna* window, int32_t x, int32_t y);
// Takes the lines away (when the window still shows what they were drawn over).
void EraseInsertionHighlight(WindowZuna* window);
// The window goes: the saved piece, which belongs to its screen, goes with
// it, so that no later window (perhaps made at the same address) is given
// pixels of a closed one.
void ForgetInsertionHighlight(WindowZuna* window);
// Whether lines are shown.
bool InsertionHighlightShown();
// The window on whose screen the lines are shown; null when none are.
WindowZuna* InsertionHighlightWindow();
