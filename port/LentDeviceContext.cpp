#include "port/LentDeviceContext.h"

#include "platform/ViewDeviceWindow.h"
#include "port/WinPort.h"

LentDeviceContext::LentDeviceContext(WinPort& port, ViewDeviceWindow& window)
    : _port(port), _window(window), _dc(window.GetDC()), _previous(port.GetHDC()) {
    _port.SetHDC(_dc);
}

LentDeviceContext::~LentDeviceContext() {
    _window.ReleaseDC(_dc);
    _port.SetHDC(_previous);
}
