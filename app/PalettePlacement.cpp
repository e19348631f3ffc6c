/*
 * Computes top-left corners for palettes from plain rectangles and sizes, without touching a
 * window. BesideTheMusic, InTheBottomCorner and AlongTheBottom lay out a whole group, while NextTo
 * and ClearOf place a single palette. The group layouts return corners in the order of the given
 * sizes, and an empty result for a non-empty group means that it does not fit. QRect's right() and
 * bottom() name the last pixel inside, so the code adds 1 to get the edge just past it.
 */
#include "app/PalettePlacement.h"

#include <algorithm>

std::vector<QPoint> PalettePlacement::BesideTheMusic(const QRect& screen, int top, int musicRight,
                                                     const std::vector<QSize>& sizes) {
    std::vector<QPoint> places;
    // The exclusive right edge of the current column. On a screen 1920 pixels wide starting at 0
    // it is 1912, so a palette 100 wide gets x 1812.
    int columnRight = screen.right() + 1 - kGap;
    int y = top;
    int columnWidth = 0;
    // A palette taller than the area never fits.
    for (const QSize& size : sizes) {
        if (top + size.height() > screen.bottom() + 1 - kGap) return {};
        // Starts a new column. With top 50, a limit of 1072 and heights 600 and 500, the second
        // palette would run from 658 to 1158, so it goes back to y 50, one column further left.
        // The test above guarantees that a palette fits in a fresh column, so no column is left
        // empty.
        if (y + size.height() > screen.bottom() + 1 - kGap) {
            columnRight -= columnWidth + kGap;
            y = top;
            columnWidth = 0;
        }
        columnWidth = std::max(columnWidth, size.width());
        places.push_back(QPoint(columnRight - size.width(), y));
        y += size.height() + kGap;
    }
    // Every column must stand right of the music.
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].x() < musicRight + kGap) return {};
    return places;
}

std::vector<QPoint> PalettePlacement::InTheBottomCorner(const QRect& screen, int musicRight,
                                                        const std::vector<QSize>& sizes,
                                                        const std::vector<QRect>& others) {
    int width = 0;
    int height = 0;
    for (const QSize& size : sizes) {
        width = std::max(width, size.width());
        // The gap is added only between palettes: heights 50 and 60 give 50 + 8 + 60 = 118.
        height += size.height() + (height > 0 ? kGap : 0);
    }
    const QRect corner(screen.right() + 1 - kGap - width, screen.bottom() + 1 - kGap - height, width, height);
    QRect stack = corner;
    // Each pass moves the stack strictly left, because its new right edge lies before the left
    // edge of a rectangle it overlapped. The loop therefore ends, either at a free place or at the
    // limit beside the music, where the corner is taken even if it covers something.
    for (;;) {
        auto covered = std::find_if(others.begin(), others.end(),
                                    [&stack](const QRect& other) { return stack.intersects(other); });
        if (covered == others.end()) break;
        // With a covered rectangle starting at 1500 the last pixel of the stack becomes 1491,
        // which leaves the 8 pixels 1492 to 1499 free.
        stack.moveRight(covered->left() - 1 - kGap);
        if (stack.left() < musicRight + kGap) {
            stack = corner;
            break;
        }
    }
    std::vector<QPoint> places;
    int y = stack.top();
    for (const QSize& size : sizes) {
        places.push_back(QPoint(stack.right() + 1 - size.width(), y));
        y += size.height() + kGap;
    }
    return places;
}

std::vector<QPoint> PalettePlacement::AlongTheBottom(const QRect& screen, const std::vector<QSize>& sizes,
                                                     const std::vector<QRect>& others) {
    std::vector<QPoint> places;
    int right = screen.right() + 1 - kGap;
    for (const QSize& size : sizes) {
        QRect palette(QPoint(right - size.width(), screen.bottom() + 1 - kGap - size.height()), size);
        for (;;) {
            auto covered = std::find_if(others.begin(), others.end(),
                                        [&palette](const QRect& other) { return palette.intersects(other); });
            if (covered == others.end()) break;
            // Only the x position changes, so the palette stays on the bottom edge. After a move
            // it is tested against all the others again, since it may now cover a different one.
            palette.moveRight(covered->left() - 1 - kGap);
        }
        if (palette.left() < screen.left() + kGap || palette.top() < screen.top() + kGap) return {};
        places.push_back(palette.topLeft());
        // The next palette starts its search left of this one, so the palettes of the group cannot
        // overlap each other and need no test among themselves.
        right = palette.left() - kGap;
    }
    return places;
}

namespace {
// The rectangle moved left and up, then right and down, until it lies inside
// the screen (its top-left corner wins on a screen smaller than it).
QRect InsideTheScreen(const QRect& screen, QRect r) {
    const int gap = PalettePlacement::kGap;
    // The outer max runs last, which is why the left edge wins. On a screen from 0 to 1919, a
    // palette 200 wide at 1800 moves to min(1800, 1712) = 1712.
    r.moveLeft(std::max(screen.left() + gap, std::min(r.left(), screen.right() + 1 - gap - r.width())));
    r.moveTop(std::max(screen.top() + gap, std::min(r.top(), screen.bottom() + 1 - gap - r.height())));
    return r;
}
} // namespace

QPoint PalettePlacement::NextTo(const QRect& screen, const QRect& owner, const QSize& size,
                                const std::vector<QRect>& others) {
    // The order is the preference: both passes below take the first candidate that qualifies.
    const QRect candidates[] = {
        QRect(QPoint(owner.left(), owner.bottom() + 1 + kGap), size), // below
        QRect(QPoint(owner.right() + 1 - size.width(), owner.bottom() + 1 + kGap),
              size),                                                           // below, right-aligned
        QRect(QPoint(owner.left() - kGap - size.width(), owner.top()), size),  // left of it
        QRect(QPoint(owner.right() + 1 + kGap, owner.top()), size),            // right of it
        QRect(QPoint(owner.left(), owner.top() - kGap - size.height()), size), // above
    };
    for (const QRect& candidate : candidates) {
        const QRect r = InsideTheScreen(screen, candidate);
        // Tested after the move into the screen, because that move can push a candidate back over
        // its owner, for example the one below an owner near the bottom edge.
        if (r.intersects(owner)) continue;
        if (std::none_of(others.begin(), others.end(),
                         [&r](const QRect& other) { return r.intersects(other); }))
            return r.topLeft();
    }
    // Second pass, when no candidate is free: covering other palettes is now accepted, but
    // covering the owner still is not. The place below is the last resort when all five overlap
    // the owner.
    for (const QRect& candidate : candidates) {
        const QRect r = InsideTheScreen(screen, candidate);
        if (!r.intersects(owner)) return r.topLeft();
    }
    return InsideTheScreen(screen, candidates[0]).topLeft();
}

namespace {
// Whether the rectangle meets one of the others.
bool Covers(const QRect& r, const std::vector<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&r](const QRect& other) { return r.intersects(other); });
}
} // namespace

QPoint PalettePlacement::ClearOf(const QRect& screen, const QRect& palette,
                                 const std::vector<QRect>& others) {
    if (!Covers(palette, others)) return palette.topLeft();
    // A free place, if there is one, has its edges at the screen's edges, at
    // the palette's own place or against one of the others.
    std::vector<int> lefts = {palette.left(), screen.left() + kGap,
                              screen.right() + 1 - kGap - palette.width()};
    std::vector<int> tops = {palette.top(), screen.top() + kGap,
                             screen.bottom() + 1 - kGap - palette.height()};
    for (const QRect& other : others) {
        lefts.push_back(other.right() + 1 + kGap);
        lefts.push_back(other.left() - kGap - palette.width());
        tops.push_back(other.bottom() + 1 + kGap);
        tops.push_back(other.top() - kGap - palette.height());
    }
    const QRect inside = screen.adjusted(kGap, kGap, -kGap, -kGap);
    QPoint best = palette.topLeft();
    int bestDistance = -1;
    // Tries each left with each top: two other palettes give 7 lefts and 7 tops, so 49 places.
    for (int left : lefts)
        for (int top : tops) {
            const QRect place(QPoint(left, top), palette.size());
            if (!inside.contains(place) || Covers(place, others)) continue;
            const int distance = (place.topLeft() - palette.topLeft()).manhattanLength();
            // A negative best distance means nothing was found yet. The strict comparison keeps
            // the earlier place on a tie. The distance adds both directions, so 30 left and 40
            // down count as 70.
            if (bestDistance < 0 || distance < bestDistance) {
                best = place.topLeft();
                bestDistance = distance;
            }
        }
    return best;
}
