#pragma once

namespace ui {

// The wait cursor of the whole application. Begin and End nest; an End
// without a matching Begin does nothing. A WaitCursor object shows it for its
// lifetime.
class WaitCursor {
public:
    WaitCursor() { Begin(); }
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    static void Begin();
    static void End();
    static int Depth();
};

} // namespace ui
