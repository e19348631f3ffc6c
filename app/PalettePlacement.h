#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Where palettes open that the user has not placed yet: in columns along the
// right edge of the screen, from the top of the area below the main frame's
// menus down, the next column left of the previous one, so that they hide
// none of the page that a score window shows at the left of the frame; the
// playback palettes in the bottom right corner.
class PalettePlacement {
public:
    // Pixels between two palettes, and between the palettes and the screen's edge.
    static constexpr int kGap = 8;

    // The top-left corners of palettes of the given sizes, in order, in the
    // area right of musicRight and below top within the screen; empty when
    // they do not all fit there.
    static std::vector<QPoint> BesideTheMusic(const QRect& screen, int top, int musicRight,
                                              const std::vector<QSize>& sizes);

    // The top-left corners of palettes of the given sizes stacked in order,
    // right-aligned, in the bottom right corner of the screen, far from the
    // first systems at the top of the page; moved left, not past musicRight,
    // to the first place that covers none of `others`, or left in the corner
    // when there is none.
    static std::vector<QPoint> InTheBottomCorner(const QRect& screen, int musicRight,
                                                 const std::vector<QSize>& sizes,
                                                 const std::vector<QRect>& others);

    // The top-left corners of palettes of the given sizes side by side along
    // the bottom edge of the screen, from its right edge leftward in order,
    // each moved left past any of `others` it would cover: below the first
    // systems at the top of the page when the screen has no room beside the
    // music. Empty when they do not all fit.
    static std::vector<QPoint> AlongTheBottom(const QRect& screen, const std::vector<QSize>& sizes,
                                              const std::vector<QRect>& others);

    // The top-left corner of a palette of the given size that belongs with
    // the palette at `owner` (the graphics palette with the switch palette):
    // below it, else beside it, else above it, each moved into the screen,
    // the first place that covers neither the owner nor any of `others`;
    // below it, moved into the screen, when every place covers one.
    static QPoint NextTo(const QRect& screen, const QRect& owner, const QSize& size,
                         const std::vector<QRect>& others);

    // The top-left corner nearest to the palette's own of a place inside the
    // screen that covers none of `others` (the palettes on the screen), so
    // that a palette being shown lies over no button of another one and none
    // lies over its own; its own corner when it covers none already or when
    // the screen has no such place.
    static QPoint ClearOf(const QRect& screen, const QRect& palette, const std::vector<QRect>& others);
};
