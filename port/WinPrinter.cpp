/*
 * Sets up a WinPort with a null first argument and keeps the printer's context separately; the
 * destructor does not delete it.
 */
#include "port/WinPrinter.h"

WinPrinter::WinPrinter(gdi::DeviceContext* printerContext, int32_t denomH, int32_t denomV, int32_t numerH,
                       int32_t numerV)
    : WinPort(nullptr, denomH, denomV, numerH, numerV), _printerContext(printerContext) {
    // The division must leave no remainder: 1440 * 105 equals 1512 * 100.
    static_assert(kPageUnitsPerInch * kNewPortZoom == kRatioDenominator * kActualSize,
                  "a whole number of page units to the printed inch");
}

WinPrinter::~WinPrinter() = default;
