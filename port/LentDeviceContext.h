#pragma once

#include "port/HandedDeviceContext.h"

class ViewDeviceWindow;
class WinPort;

namespace gdi {
class DeviceContext;
}

// Gives a port a new device context of a view's window for a scope: taken
// from the window at construction and handed to the port; at the scope's end
// released to the window, and the port has the context it had before again.
class LentDeviceContext {
public:
    LentDeviceContext(WinPort& port, ViewDeviceWindow& window);
    ~LentDeviceContext();
    LentDeviceContext(const LentDeviceContext&) = delete;
    LentDeviceContext& operator=(const LentDeviceContext&) = delete;

    gdi::DeviceContext* Get() const { return _dc; }

private:
    ViewDeviceWindow& _window;
    gdi::DeviceContext* _dc;
    // Destroyed after the destructor's body has released the context.
    HandedDeviceContext _handed;
};
