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

gdi::IntRect Surface::InkBounds() const {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (left == INT_MAX) return gdi::IntRect{};
    return gdi::IntRect{left, top, right, bottom};
}

int Surface::InkCount() const {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Ink(x, y);
    return count;
}
