#pragma once

#include <functional>
#include <vector>

class DrawPatch;
class Endings;
class Measure;
class MeasurePlaces;
class MeasureStaff;
class Spanner;

// The rule that ties a spanning symbol that stands on staves (a slur,
// hairpin, octave, pedal or trill line) to the score: it has one anchor in
// every measure staff it spans, measure by measure from the measure of its
// start to the measure of its end, on every staff it touches, and no other.
// The drawing reaches a symbol only through its anchors: a page whose
// measures hold none of them does not draw it, a measure's layout moves only
// the points of the symbols anchored in it, and a part takes only the symbols
// whose anchors it copies.
//
// A slur's ends are its four points, each with its own measure staff: it
// touches their staves and spans from the earliest of their measures to the
// latest. A line's or hairpin's ends are its anchors themselves: it stands on
// the staff of its first anchor and spans from the earliest measure of its
// anchors to the latest.
//
// A repeat ending stands over measures, every staff of them: its anchors
// are measure symbols, one in every measure from the earliest measure of its
// anchors to the latest, and no other. Its ends are those measures' edges,
// so that it keeps no point of its own for a measure's layout to move.
//
// Every door that makes, moves or cuts a symbol's ends (the slur and line
// tools, the endings command, the drags of their ends and handles, paste,
// part extraction, the measure commands, the opening of a file) lays its
// anchors through Fit; the document check asks Fault.
struct SpannerAnchorRule {
    // Told of each anchor before Fit takes it off and deletes it.
    using Leaving = std::function<void(DrawPatch*)>;

    // The measure staves the symbol must be anchored in, in score order: in
    // each measure from its first to its last, those of the staves it
    // touches, top down. Empty when its ends are not found in the score (a
    // point or anchor without a measure staff, a measure outside the score,
    // a staff the span has no measure staff of).
    static std::vector<MeasureStaff*> WantedCells(Spanner* spanner, const MeasurePlaces& places);
    // The measures a repeat ending must be anchored in, in score order;
    // empty when an anchor stands in no measure of the score.
    static std::vector<Measure*> WantedMeasures(Endings* endings, const MeasurePlaces& places);

    // What the symbol breaks of the rule, null when it keeps it.
    static const char* Fault(Spanner* spanner, const MeasurePlaces& places);

    // Lays the symbol's anchors on the measure staves it must be anchored in:
    // each anchor that stands in one of them is kept (the first there), each
    // of them without one gets a new anchor, the anchors are linked to the
    // symbol in score order, and every other anchor is taken off its measure
    // staff and deleted, `leaving` told first. Nothing is written when the
    // anchors are laid as the rule wants already. False, changing nothing,
    // when the symbol's ends are not found.
    static bool Fit(Spanner* spanner, const MeasurePlaces& places, const Leaving& leaving = {});

    // Takes the anchor off its measure staff (an ending's, its measure) and
    // its symbol and deletes it, for a door that takes measures out from
    // under a symbol that stays.
    static void TakeOff(DrawPatch* anchor);
};
