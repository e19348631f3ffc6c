#pragma once

#include "platform/gdi/GdiTypes.h"

namespace gdi {

// The window a device context draws into, as the drawing code asks about it:
// its client area and where the cursor is in client coordinates. The window
// layer implements it; memory and printer contexts have none.
class DeviceWindow {
public:
    virtual ~DeviceWindow() = default;
    virtual IntRect ClientRect() const = 0;
    virtual IntPoint CursorPosition() const = 0;
    // Where the primary button was last pressed, in client coordinates: a
    // press handled after the pointer moved on starts from there. Without a
    // press of its own, where the cursor is.
    virtual IntPoint PressPosition() const { return CursorPosition(); }
    // Where the primary button was let go after that press, in client
    // coordinates; where the cursor is while it has not been let go.
    virtual IntPoint ReleasePosition() const { return CursorPosition(); }
};

} // namespace gdi
