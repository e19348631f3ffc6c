/*
 * Fetches the window's context before handing it on, which relies on _dc being declared ahead of
 * _handed.
 */
#include "port/LentDeviceContext.h"

#include "platform/ViewDeviceWindow.h"

LentDeviceContext::LentDeviceContext(WinPort& port, ViewDeviceWindow& window)
    : _window(window), _dc(window.GetDC()), _handed(port, _dc) {}

LentDeviceContext::~LentDeviceContext() {
    _window.ReleaseDC(_dc);
}
