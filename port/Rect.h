#pragma once

#include <cstdint>

// A rectangle of four signed 32-bit values. It is empty unless left < right
// and top < bottom.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool EmptyRect() const { return !(left < right && top < bottom); }
    // Both non-empty: the rectangle around both. Other empty (whatever this one
    // is): this one unchanged. Only this one empty: other.
    Rect RectUnion(const Rect& other) const;
    // The overlap, or all four fields 0 when it is empty.
    Rect RectSect(const Rect& other) const;
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
