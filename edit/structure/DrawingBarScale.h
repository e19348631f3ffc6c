#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class GraphicObj;
class GraphicPort;

// Where an x of a drawing (a free line or shape) stands among the bars that
// its measure and the measures after it in its system stand for. The x is in
// thousandths of the measure's usable width (from the end of its header), as
// the drawing stores it; bars are counted from the first bar the measure
// stands for, negative before it. A multi-measure rest shares its width
// equally among its bars; each measure's bars span its music, from the end of
// its header (which stands at the bar line before it) to its right bar line;
// before the system's first measure and past its last, bars go on at the
// width per bar of the nearest measure. So a drawing's ends can be carried
// over the same bars when the measures they reach over are gathered into a
// multi-measure rest or spread out of one.
class DrawingBarScale {
public:
    // The scale as the drawing's measure and system are laid out now; none
    // where the measure has no usable width.
    static std::optional<DrawingBarScale> Of(GraphicPort* port, GraphicObj* drawing);

    double BarsAt(int32_t x) const;
    int32_t XAt(double bars) const;

private:
    // One measure along x (thousandths of the first measure's usable width)
    // and along the bars.
    struct Stretch {
        double fromX;
        double toX;
        double fromBar;
        double toBar;
    };
    // The stretch over bars that holds `at` (bars when `byBars`, else x),
    // or the nearest one before the first or past the last.
    const Stretch& Nearest(bool byBars, double at) const;

    // In order along x; a header's stretch spans no bars.
    std::vector<Stretch> _stretches;
};
