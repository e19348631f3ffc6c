#pragma once

#include <cstdint>

// A position or an offset: `h` grows to the right, `v` downwards. Page
// positions, device positions and offsets all use it.
struct Point {
    int32_t h;
    int32_t v;
};

inline bool operator==(const Point& a, const Point& b) {
    return a.h == b.h && a.v == b.v;
}
