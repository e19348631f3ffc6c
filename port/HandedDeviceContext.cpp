/*
 * Swaps in a context at construction and puts the previous one back at destruction, so nested
 * scopes must end in reverse order.
 */
#include "port/HandedDeviceContext.h"

#include "port/WinPort.h"

HandedDeviceContext::HandedDeviceContext(WinPort& port, gdi::DeviceContext* dc)
    : _port(port), _previous(port.GetHDC()) {
    _port.SetHDC(dc);
}

HandedDeviceContext::~HandedDeviceContext() {
    _port.SetHDC(_previous);
}
