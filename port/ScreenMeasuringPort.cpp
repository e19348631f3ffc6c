/*
 * Lends the base port a context that this object owns.
 */
#include "port/ScreenMeasuringPort.h"

#include "platform/gdi/DeviceContext.h"

ScreenMeasuringPort::ScreenMeasuringPort()
    : WinPort(nullptr, kPageUnits, kPageUnits, kPixels, kPixels),
      _context(std::make_unique<gdi::DeviceContext>()) {
    SetHDC(_context.get());
}

ScreenMeasuringPort::~ScreenMeasuringPort() {
    // _context is destroyed before the WinPort base, so the port lets go of it first.
    SetHDC(nullptr);
}
