/*
 * Combines two rectangles edge by edge, outermost edges for the union and innermost for the
 * overlap.
 */
#include "port/Rect.h"

#include <algorithm>

Rect Rect::RectUnion(const Rect& other) const {
    if (other.EmptyRect()) return *this;
    if (EmptyRect()) return other;
    return Rect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
}

Rect Rect::RectSect(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    // {0, 0, 10, 10} and {10, 0, 20, 10} give left = right = 10: touching edges share nothing.
    if (r.left < r.right && r.top < r.bottom) return r;
    return Rect{0, 0, 0, 0};
}
