#pragma once

#include <cstdint>

// Plain values shared by the device context and its drawing objects. Colours
// are 32-bit values with red in the low byte, then green, then blue, as the
// drawing port passes them around.
namespace gdi {

using Color = uint32_t;

constexpr Color MakeColor(int red, int green, int blue) {
    return Color(red & 0xFF) | Color(green & 0xFF) << 8 | Color(blue & 0xFF) << 16;
}
constexpr int RedOf(Color c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(Color c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return int((c >> 16) & 0xFF);
}

constexpr Color kBlack = MakeColor(0, 0, 0);
constexpr Color kWhite = MakeColor(255, 255, 255);

struct IntPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint&) const = default;
};

// A rectangle whose right and bottom edges lie outside it.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const IntRect&) const = default;
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// What a region operation left: an error, no area, one rectangle, or more.
enum class RegionKind { Error, Null, Simple, Complex };

// How drawing combines with the pixels already there.
enum class MixMode {
    Copy,   // the pen or brush colour replaces the pixel
    Xor,    // the colour is combined with the pixel by exclusive-or
    Invert, // the pixel is inverted, whatever the colour
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

// Vertical metrics of the selected font in device pixels.
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
};

// The ink box of one glyph: its size, and the position of its top-left corner
// relative to the glyph's origin on the baseline (originY grows upwards).
struct GlyphBox {
    int blackBoxX = 0;
    int blackBoxY = 0;
    int originX = 0;
    int originY = 0;
    int advanceX = 0;
};

} // namespace gdi
