#include "port/WinPrinter.h"

WinPrinter::WinPrinter(gdi::DeviceContext* printerContext, int32_t denomH, int32_t denomV, int32_t numerH,
                       int32_t numerV)
    : WinPort(nullptr, denomH, denomV, numerH, numerV), _printerContext(printerContext) {
    // A page prints at its own size: the zoom of a new port (105) would make
    // 1512 page units more than an inch on paper.
    _zoomRatio = 100;
}

WinPrinter::~WinPrinter() = default;
