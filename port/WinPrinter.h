#pragma once

#include "port/WinPort.h"

// The port that draws a page on the printer: a window port without a window,
// made with denominators of 1512 page units and numerators of the printer's
// pixels per inch, so that 1512 page units make one printer inch whatever the
// printer's resolution. It keeps the printer's device context it was made on;
// the print code still hands it over with SetHDC before drawing.
class WinPrinter : public WinPort {
public:
    // Page units in one printer inch: the denominators of a printer port.
    static constexpr int32_t kPageUnitsPerInch = 1512;

    WinPrinter(gdi::DeviceContext* printerContext, int32_t denomH, int32_t denomV, int32_t numerH,
               int32_t numerV);
    ~WinPrinter() override;

    gdi::DeviceContext* PrinterContext() const { return _printerContext; }

private:
    gdi::DeviceContext* _printerContext;
};
