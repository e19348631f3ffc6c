#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// Measures outlines drawn black on white: which shapes a picture holds, and
// whether the top edge of one is dashed and how thick it is.
namespace StrokeProbe {

// A pixel darker than mid-grey (anti-aliased edges of a rasterised print
// count only where they are mostly ink).
bool Ink(const QImage& image, int x, int y);

// The ink boxes of the shapes, top to bottom: each spans rows with ink,
// separated from the next by more than `gapRows` rows without (the gaps of a
// dashed frame's sides stay inside their shape).
std::vector<QRect> Shapes(const QImage& image, int gapRows);

struct TopEdge {
    int segments = 0;  // separate runs of inked columns: 1 for a solid stroke
    int thickness = 0; // the stroke's pixels down a column near the middle
};
// The top edge of the shape in `box` (its upper half), across the middle half
// of its width, away from the sides of a frame.
TopEdge MeasureTopEdge(const QImage& image, const QRect& box);

} // namespace StrokeProbe
