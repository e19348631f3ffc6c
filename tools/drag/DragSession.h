#pragma once

#include "display/Selection.h"

#include <cstdint>
#include <memory>

class Dragger;
class WindowZuna;

// The drag in progress, one for the whole program. A starter builds the
// dragger and its selection and begins the session; the score view then
// hands it the pointer positions while the button is down (page units), the
// release, and the keys; Escape, the view losing the mouse and the window
// closing cancel it. A cancel rolls the drag's edit step back, so every
// element is back exactly as it was and the step before the drag is still
// the one that Undo and Redo act on; a finished drag that moved something is
// one undo step (one that ends where it started changes nothing).
class DragSession {
public:
    // What runs after a finished drag that moved something (a full redraw of
    // the window for the bar-line and staff handles); null for nothing.
    using AfterDrag = void (*)(WindowZuna* window);

    // Ends any drag still running (finished), then starts this one.
    static void Begin(WindowZuna* window, std::unique_ptr<Dragger> dragger, const Selection& selection,
                      AfterDrag after = nullptr);
    // The drag in progress, null when none.
    static DragSession* Active() { return _active.get(); }
    static bool IsActiveIn(const WindowZuna* window);

    // A pointer position with the button still down, page units of the window's page.
    void PointerMoved(int32_t x, int32_t y);
    // One arrow key (GraphicPort::kArrowLeft .. kArrowDown).
    void ArrowKey(int16_t key);
    // The button released: the commit; the session ends.
    static void Release();
    // Puts everything back; with redraw, the window shows the page again. The
    // session ends. True when a step that had changed the score was taken back.
    static bool Cancel(bool redraw = true);
    // The window closes: a drag running in it is cancelled without drawing.
    static void WindowClosing(WindowZuna* window);

    WindowZuna* GetWindow() const { return _window; }
    Dragger* GetDragger() const { return _dragger.get(); }

    DragSession(WindowZuna* window, std::unique_ptr<Dragger> dragger, const Selection& selection,
                AfterDrag after);
    ~DragSession();
    DragSession(const DragSession&) = delete;
    DragSession& operator=(const DragSession&) = delete;

private:
    WindowZuna* _window;
    std::unique_ptr<Dragger> _dragger;
    Selection _selection;
    AfterDrag _after;

    static inline std::unique_ptr<DragSession> _active;
};
