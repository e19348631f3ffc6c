/*
 * Creates a white pixel surface, raising a zero or negative size to 1.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>

namespace gdi {

Bitmap::Bitmap(int width, int height)
    : _image(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    _image.fill(0xFFFFFFFF);
}

} // namespace gdi
