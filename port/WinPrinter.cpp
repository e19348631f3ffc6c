#include "port/WinPrinter.h"

WinPrinter::WinPrinter(gdi::DeviceContext* printerContext, int32_t denomH, int32_t denomV, int32_t numerH,
                       int32_t numerV)
    : WinPort(nullptr, denomH, denomV, numerH, numerV), _printerContext(printerContext) {
    // A page prints at its own size: the zoom of a new port would make an
    // inch's worth of page units more than an inch on paper.
    _zoomRatio = kActualSize;
}

WinPrinter::~WinPrinter() = default;
