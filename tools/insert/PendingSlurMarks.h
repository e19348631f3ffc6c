#pragma once

#include <cstdint>

class WindowZuna;

// The points of a slur being clicked, shown on the window as small black
// squares from its click until the slur is made or its points are dropped, so
// that the musician sees where the curve will pass. The squares are drawn on
// the window only (no part of the page): taking them away marks the cells of
// the window's sheet under them for repainting, so that the page comes back
// as drawn. Every paint and full redraw of the window draws them again over
// the page; a window turned to another page shows them only when it comes
// back to theirs. Main thread only.
class PendingSlurMarks {
public:
    // Shows a square at the page point of the window's page, a third of
    // the line space to each side.
    static void Show(WindowZuna* window, int32_t x, int32_t y, int32_t lineSpace);
    // Draws the squares again over what the window painted (its overlay hook).
    static void Redraw(WindowZuna* window);
    // Takes every square away: the window repaints them at its next update.
    static void Clear();
    // The window that shows squares, null for none.
    static WindowZuna* Window();
};
