#include "app/PalettePlacement.h"

#include <algorithm>

std::vector<QPoint> PalettePlacement::BesideTheMusic(const QRect& screen, int top, int musicRight,
                                                     const std::vector<QSize>& sizes) {
    std::vector<QPoint> places;
    int columnRight = screen.right() + 1 - kGap;
    int y = top;
    int columnWidth = 0;
    // A palette taller than the area never fits.
    for (const QSize& size : sizes) {
        if (top + size.height() > screen.bottom() + 1 - kGap) return {};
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
