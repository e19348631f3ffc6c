/*
 * Finds shapes in a picture and measures their top strokes by testing single pixels for ink.
 * Shapes gives the boxes, and MeasureTopEdge scans the columns of one such box.
 */
#include "support/StrokeProbe.h"

#include <algorithm>

namespace StrokeProbe {

namespace {
constexpr int kInkGrey = 128;

int InkDown(const QImage& image, int x, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        count += Ink(image, x, y);
    return count;
}

// The first run of ink down the column, from the top.
int FirstRunDown(const QImage& image, int x, int top, int bottom) {
    int y = top;
    while (y < bottom && !Ink(image, x, y))
        ++y;
    int run = 0;
    while (y < bottom && Ink(image, x, y))
        ++y, ++run;
    return run;
}
} // namespace

bool Ink(const QImage& image, int x, int y) {
    // Points outside count as blank, so callers may overshoot: a box one pixel wide at column 0 is
    // probed from column -1.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return qGray(image.pixel(x, y)) < kInkGrey;
}

std::vector<QRect> Shapes(const QImage& image, int gapRows) {
    std::vector<QRect> shapes;
    QRect current;
    int emptyRows = 0;
    // Goes one row past the image; that row counts as empty and closes a shape touching the bottom
    // edge.
    for (int y = 0; y <= image.height(); ++y) {
        int left = image.width(), right = -1;
        for (int x = 0; y < image.height() && x < image.width(); ++x)
            if (Ink(image, x, y)) left = std::min(left, x), right = std::max(right, x);
        if (right < 0) {
            // With gapRows 2, two empty rows leave the shape open and the third closes it.
            if (++emptyRows > gapRows || y == image.height()) {
                if (!current.isNull()) shapes.push_back(current);
                current = QRect();
            }
            continue;
        }
        emptyRows = 0;
        const QRect row(left, y, right - left + 1, 1);
        current = current.isNull() ? row : current.united(row);
    }
    return shapes;
}

TopEdge MeasureTopEdge(const QImage& image, const QRect& box) {
    TopEdge edge;
    // A box at 0, 0 of 100 by 40 is scanned over rows 0 to 19 and columns 25 to 74.
    const int top = box.top(), bottom = box.top() + std::max(1, box.height() / 2);
    const int from = box.left() + box.width() / 4, to = box.right() - box.width() / 4;
    bool inked = false;
    for (int x = from; x <= to; ++x) {
        const bool ink = InkDown(image, x, top, bottom) > 0;
        if (ink && !inked) ++edge.segments;
        inked = ink;
    }
    const int middle = box.left() + box.width() / 2, reach = std::max(1, box.width() / 10);
    // Takes the longest run, so a column falling on thinner ink does not lower the result.
    for (int x = middle - reach; x <= middle + reach; ++x)
        edge.thickness = std::max(edge.thickness, FirstRunDown(image, x, top, box.bottom() + 1));
    return edge;
}

} // namespace StrokeProbe
