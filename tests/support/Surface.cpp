#include "support/Surface.h"

#include "support/TestApplication.h"

#include <algorithm>
#include <climits>

Surface::Surface(int width, int height) : image(width, height, QImage::Format_RGB32), dc(&image) {
    TestApplication();
    Clear();
}

void Surface::Clear() {
    image.fill(0xFFFFFFFF);
}

bool Surface::Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

namespace {

constexpr QRgb kSurfaceWhite = 0xFFFFFF;

// Calls visit(x, y) for every inked pixel, row by row. An RGB32 image (the
// surface's own) is read a row at a time and its white rows passed over
// whole; reading each pixel through QImage::pixel costs about a tenth of a
// second a page under emulation.
template <typename Visit> void ForEachInkedPixel(const Surface& surface, Visit visit) {
    const QImage& image = surface.image;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        if (image.format() != QImage::Format_RGB32) {
            for (int x = 0; x < width; ++x)
                if (surface.Ink(x, y)) visit(x, y);
            continue;
        }
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = kSurfaceWhite;
        for (int x = 0; x < width; ++x)
            all &= row[x];
        if ((all & kSurfaceWhite) == kSurfaceWhite) continue;
        for (int x = 0; x < width; ++x)
            if ((row[x] & kSurfaceWhite) != kSurfaceWhite) visit(x, y);
    }
}

} // namespace

gdi::IntRect Surface::InkBounds() const {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    ForEachInkedPixel(*this, [&](int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    });
    if (left == INT_MAX) return gdi::IntRect{};
    return gdi::IntRect{left, top, right, bottom};
}

int Surface::InkCount() const {
    int count = 0;
    ForEachInkedPixel(*this, [&count](int, int) { ++count; });
    return count;
}
