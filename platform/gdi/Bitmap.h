#pragma once

#include <QImage>

namespace gdi {

// A surface of device pixels that a memory device context draws on: the
// off-screen copies of the port and the window's own surface alike.
class Bitmap {
public:
    // A white surface of the given size in pixels (at least 1 by 1).
    Bitmap(int width, int height);

    QImage& Image() { return _image; }
    const QImage& Image() const { return _image; }
    int Width() const { return _image.width(); }
    int Height() const { return _image.height(); }

private:
    QImage _image;
};

} // namespace gdi
