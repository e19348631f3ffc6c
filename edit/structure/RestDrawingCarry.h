#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class Document;
class GraphicObj;
class GraphicPort;
class Measure;

// Keeps a drawing (a free line or shape) over the bars it was drawn over
// while the multi-measure rests are spread into their measures for a
// command and gathered again. A drawing's x is stored in widths of the
// measure it hangs on; over a rest's own bars each bar takes an equal share
// of the rest (the rest's code scales those ends), but an end outside its
// measure's bars (past a rest, or from an ordinary bar into a rest) stands
// over measures whose widths change when rests are spread or gathered. Such
// an end is carried by the bar it stands at: while the rests are spread, each
// bar is one width of the drawing's measure; when they are gathered, the bar
// goes where the laid-out measures put it. Between a spreading and the
// gathering after it, the measures whose drawings stand in those spread
// widths are remembered, with each end's exact bar, so that a command that
// changes no bar gives back the very same points.
class RestDrawingCarry {
public:
    // An end of a drawing held by the bar it stands at, counted from the
    // first bar of the measure it hangs on.
    struct FarEnd {
        GraphicObj* drawing;
        bool second;
        double bars;
    };
    // A run about to be gathered: its first measure and how many it holds.
    using RunStart = std::pair<Measure*, int32_t>;

    // The drawings on the measure's staves.
    static std::vector<GraphicObj*> DrawingsOn(Measure* measure);

    // Before the rests are spread, on the laid-out page: holds each end that
    // stands outside its measure's bars, at its bar.
    static void HoldBeforeSpread(GraphicPort* port, Document* document);
    // A rest's first measure once spread: its drawings stand in spread widths.
    static void AddSpreadMeasure(Measure* measure);
    // Once the rests are spread: each held end one width of its measure per bar.
    static void PlaceAfterSpread();
    // Before the runs are gathered: the ends in spread widths that stand
    // outside the bars their measure will stand for (the run it starts, or
    // its own bar). The runs' first measures stand in spread widths, and,
    // when `afterSpread`, the measures the last spreading remembered.
    static std::vector<FarEnd> EndsBeforeGather(Document* document, const std::vector<RunStart>& runs,
                                                bool afterSpread);
    // Once the runs are gathered and laid out: each end where its bar stands.
    static void PlaceAfterGather(GraphicPort* port, const std::vector<FarEnd>& ends);
    // Forgets what the last spreading remembered.
    static void Forget();
};
