#pragma once

#include "port/WinPort.h"

#include <cstdint>
#include <memory>

namespace gdi {
class DeviceContext;
}

// A port at a score window's scale that draws nowhere: it measures glyphs
// exactly as the screen measures them. A port of another scale (the
// printer's) measures with it what the document keeps as measured on the
// screen, so that a page prints the same whether or not it was drawn on the
// screen first.
class ScreenMeasuringPort : public WinPort {
public:
    // A score window's scale: page units per kPixels device pixels at zoom 100.
    static constexpr int32_t kPageUnits = 1500;
    static constexpr int32_t kPixels = 72;

    ScreenMeasuringPort();
    ~ScreenMeasuringPort() override;

private:
    std::unique_ptr<gdi::DeviceContext> _context; // without a surface: it only measures
};
