#pragma once

class WindowZuna;

// What a tool shows on a score window over its page without it being part of
// the page (the points of a slur being clicked): the window draws it again
// after every paint, repaint and full redraw, with its caret lifted. The tool
// installs its drawing; none by default.
class WindowOverlay {
public:
    using Hook = void (*)(WindowZuna* window);
    static void Install(Hook hook) { _hook = hook; }
    static void Draw(WindowZuna* window) {
        if (_hook) _hook(window);
    }

private:
    static inline Hook _hook = nullptr;
};
