#pragma once

#include "port/Point.h"

#include <cstdint>

class Measure;
class Page;
class System;
class WindowZuna;

// The play cursor: a bar across the system being played, at the beat the
// player reached (PlayPosition), drawn by inverting the pixels under it so
// that drawing it twice at one place removes it. The bar reaches from a line
// space above the system's top line to a line space below its lowest line,
// with a small square at each end. It lives only while "suivre la musique
// pendant l'écoute" is on and a score window plays, and every call runs on
// the main thread; the player only stores the position.
// The window follows the music: PageToShow names the page the bar stands on
// when the window shows another one, and after the window has turned to it
// (and repainted), Update draws the bar afresh; within a page,
// ScrollIntoView scrolls the window so that the bar stands in view.
class PlayCursor {
public:
    // The cursor of the playing window, made when the setting is on; null otherwise.
    static PlayCursor* Instance(WindowZuna* window);
    static PlayCursor* Existing();
    // Removes the bar and forgets the cursor (playback over).
    static void Destroy();
    // Forgets the cursor that draws in the window without drawing: the window is going.
    static void ForgetWindow(WindowZuna* window);
    bool DrawsIn(const WindowZuna* window) const { return _window == window; }

    // The page of the player's position when the window shows another page; else null.
    Page* PageToShow() const;
    // The window turned to another page and repainted: the bar is no longer on it.
    void PageTurned();
    // Erases the bar at its old place and draws it at the player's position.
    void Update();
    // Scrolls the window when the bar at the player's position lies outside
    // the client area or within kEdgeMargin pixels of its right or bottom
    // edge: it then takes the bar off, scrolls (the bar comes to stand about
    // a page margin from the window's left or top edge) and has the whole
    // window painted anew. True when it scrolled; the caller lets the window
    // paint before the next Update draws the bar.
    bool ScrollIntoView();
    static constexpr int kEdgeMargin = 15;
    // Removes the bar and keeps it off until MarkVisible (scrolling).
    void Hide();
    void MarkVisible() { _shown = true; }

    bool Drawn() const { return _drawn; }
    // The bar's horizontal place and vertical extent in page units, for the measure and beat.
    struct Bar {
        int32_t x;
        int32_t top;
        int32_t bottom;
    };
    Bar BarAt(Measure* measure, int16_t beatIndex);

private:
    explicit PlayCursor(WindowZuna* window);
    ~PlayCursor();
    void Invert(const Bar& bar) const;
    // Top of the system's top line to its lowest line, page units.
    int32_t SystemHeight(System* system);
    // The scroll position (0 .. maximum) that brings device position p of the
    // page (after a margin) to the window's edge; -1 when the window cannot scroll.
    static int ScrollPositionFor(int32_t p, int32_t margin, int32_t pageLength, int clientLength,
                                 int16_t step);

    WindowZuna* _window;
    Measure* _measure = nullptr;
    int16_t _beatIndex = 0;
    int32_t _size = 0;         // the largest line space of the score's first staves
    System* _system = nullptr; // where the system height was measured
    int32_t _systemHeight = 0;
    bool _drawn = false;
    bool _shown = true;
    Bar _bar{};
    Point _drawnOffset{}; // the port's device offset when the bar was drawn
};
