#pragma once

// The ink of a curve between notes (a tie, a slur) drawn alone, piece by
// piece: where each piece's ink starts and ends and how it arches, to tell a
// whole half of a curve cut by a system break from a curve clipped at its top.
#include "model/structure/contexts/DrawContextGeometry.h"
#include "port/Rect.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace curve_ink {

// The pixels of the drawing, a page unit being 1500 to the inch.
constexpr int kInkDpi = 144;
constexpr int kPageUnitsPerInch = 1500;
constexpr int kInkWidth = 1500;
constexpr int kInkHeight = 2200;

inline int ToPixels(int32_t units) {
    return units * kInkDpi / kPageUnitsPerInch;
}

// The ink of one piece: its first and last columns, and the mean height of the
// ink in its first and last columns and the farthest mean height from the
// first, in pixels.
struct PieceInk {
    int left = kInkWidth;
    int right = -1;
    double leftHeight = 0;
    double rightHeight = 0;
    double farthest = 0;

    // Whether the ink ends near the height it starts at, the arch between
    // rising more than twice as far: a whole arch, not one cut at its top.
    bool WholeArch() const {
        return 2 * std::abs(rightHeight - leftHeight) < std::abs(farthest - leftHeight);
    }
};

inline PieceInk InkWithin(const Surface& surface, const Rect& piece) {
    constexpr int kSlack = 2;
    std::vector<double> heights(kInkWidth, -1);
    PieceInk ink;
    for (int x = 0; x < kInkWidth; ++x) {
        int count = 0, sum = 0;
        for (int y = ToPixels(piece.top) - kSlack; y <= ToPixels(piece.bottom) + kSlack; ++y)
            if (surface.Ink(x, y)) {
                ++count;
                sum += y;
            }
        if (count == 0) continue;
        heights[x] = double(sum) / count;
        ink.left = std::min(ink.left, x);
        ink.right = x;
    }
    if (ink.right < 0) return ink;
    ink.leftHeight = heights[ink.left];
    ink.rightHeight = heights[ink.right];
    ink.farthest = ink.leftHeight;
    for (double h : heights)
        if (h >= 0 && std::abs(h - ink.leftHeight) > std::abs(ink.farthest - ink.leftHeight))
            ink.farthest = h;
    return ink;
}

// The ink within the piece of what `draw` draws on a fresh surface at actual size.
template <class Draw> PieceInk DrawnInk(Draw draw, const Rect& piece) {
    Surface surface(kInkWidth, kInkHeight);
    WinPort port(nullptr, kPageUnitsPerInch, kPageUnitsPerInch, kInkDpi, kInkDpi);
    port._zoomRatio = 100;
    port.SetHDC(&surface.dc);
    draw(&port);
    return InkWithin(surface, piece);
}

// A page x of a running x of the system.
inline int32_t OnPage(int32_t running, System* system, Page* page) {
    return running - DrawContextGeometry::SystemLeft(system) + DrawContextGeometry::PageLeftMargin(page);
}

} // namespace curve_ink
