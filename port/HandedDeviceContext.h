#pragma once

class WinPort;

namespace gdi {
class DeviceContext;
}

// Hands a port a device context for a scope; at the scope's end the port has
// the context it had before again. The context stays its owner's.
class HandedDeviceContext {
public:
    HandedDeviceContext(WinPort& port, gdi::DeviceContext* dc);
    ~HandedDeviceContext();
    HandedDeviceContext(const HandedDeviceContext&) = delete;
    HandedDeviceContext& operator=(const HandedDeviceContext&) = delete;

private:
    WinPort& _port;
    gdi::DeviceContext* _previous;
};
