#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QImage>

// A white surface with a device context on it, for pixel checks of drawing.
struct Surface {
    explicit Surface(int width = 64, int height = 64);

    bool Ink(int x, int y) const;
    // The smallest rectangle around every non-white pixel (empty when none).
    gdi::IntRect InkBounds() const;
    int InkCount() const;
    void Clear();

    QImage image;
    gdi::DeviceContext dc;
};
