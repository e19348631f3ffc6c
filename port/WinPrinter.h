#pragma once

#include "port/WinPort.h"

// The port that draws a page on the printer: a window port without a window,
// made with denominators of 1512 page units and numerators of the printer's
// pixels per inch, and kept at the zoom every new port starts at (105). So
// 1440 page units make one printer inch whatever the printer's resolution,
// the unit of the document's page sizes: a page of the document's paper size
// fills that paper (an A4 page of 11865 by 16791 units prints 8.24 by 11.66
// inches). It keeps the printer's device context it was made on; the print
// code still hands it over with SetHDC before drawing.
class WinPrinter : public WinPort {
public:
    // The denominators of a printer port: page units per printer inch at zoom 100.
    static constexpr int32_t kRatioDenominator = 1512;
    // Page units in one printer inch at the printer port's zoom.
    static constexpr int32_t kPageUnitsPerInch = kRatioDenominator * kActualSize / kNewPortZoom;

    WinPrinter(gdi::DeviceContext* printerContext, int32_t denomH, int32_t denomV, int32_t numerH,
               int32_t numerV);
    ~WinPrinter() override;

    gdi::DeviceContext* PrinterContext() const { return _printerContext; }

private:
    gdi::DeviceContext* _printerContext;
};
