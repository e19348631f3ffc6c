#pragma once

#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/AggregationRel.h"

// The measures of a system in score order, which the callers keep. A double
// aggregation of kind 3; every link write passes the undo barrier. Unlinking
// or asking the system of a null measure fails with "m". Besides linking it
// lays the measures out across the system: it adds empty measures, shares the
// system's width among them, and sets barline kinds so that the two barlines
// where neighbouring measures meet agree.
class SystemMeasureRel
    : private DoubleAggregationRel<System, RoleAt<System, Top<3>, offsetof(System, _measures)>, Measure,
                                   RoleAt<Measure, Bot<3>, offsetof(Measure, _system)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(System* system, Measure* measure);
    // `after` null: the measure becomes the first.
    static void InsertAfter(System* system, Measure* measure, Measure* after);
    static void Unlink(Measure* measure);
    // The system of the measure, null when it is unlinked.
    static System* GetSystem(Measure* measure);

    // Appends n new measures (n > 0, "n"), without measure staves.
    static void AddMeasures(System* system, int16_t n);
    static int16_t CountMeasures(System* system);

    // Tiles the system's width with equal measures; the last ends at the system's right x.
    static void SpreadEvenly(System* system);
    // The same over left..right of the system's row, which may start past
    // the system's own left (a first system indented for its names).
    static void SpreadEvenly(System* system, int32_t left, int32_t right);
    // Shares the system's width in proportion to the natural widths, each
    // share rounded to single precision and the positions truncated; the last
    // measure may end a few units short of the system's right x. Measures
    // whose natural widths add up to nothing or less (a damaged document) are
    // spread evenly instead.
    static void Justify(System* system);
    // The same over left..right, without rewriting the system's own edges:
    // justifying what is already justified then changes nothing.
    static void Justify(System* system, int32_t left, int32_t right);
    // Records every measure's current width as its natural width.
    static void KeepNaturalWidths(System* system);
    // left..right, or left..left + 1 when right is not greater than left.
    static void SetXRange(Measure* measure, int32_t left, int32_t right);

    // Sets the left (right) barline kind of every measure of the system whose
    // number lies in from..to and makes the previous (next) measure's barline
    // agree. `other` is not read. SetLeftBarlines fails with "head" on a
    // system without measures.
    static void SetLeftBarlines(System* system, uint8_t kind, int16_t other, int16_t from, int16_t to);
    static void SetRightBarlines(System* system, uint8_t kind, int16_t other, int16_t from, int16_t to);
    // Makes the right barline of the measure before this one in its system
    // agree with this one's left barline: this one's kind 0, 4 or 5 is copied;
    // with 1 or 2, a neighbour's 1 or 2 stays and anything else becomes 0; with
    // 3, a neighbour's 4 stays and anything else becomes 0. A kind above 5
    // fails with "0". The first measure of a system has nothing before it.
    static void MatchPreviousBarline(Measure* measure);
    // The mirror: the next measure's left barline agrees with this one's right barline.
    static void MatchNextBarline(Measure* measure);
};
