#pragma once

#include "resources/StringIds.h"

class Measure;
class MultiMeasure;
class StaffMeasureSymbol;

// A multi-measure rest stands for bars in which the part plays nothing: it
// holds no music. Its measure staves hold no chord or rest, no clef change,
// dynamic, text, ornament or spanner's anchor, and the measure no chord
// symbol, ending, coda or tempo mark and no sound event; what a part shows
// at the start of any bar stays (the clef of a system's start, a key or
// time signature), with the rest's sign and the drawings (free lines and
// shapes, drawn over the page rather than played, which the rest carries
// over its bars).
//
// Every door that writes music into a measure asks Refuses first and,
// refused, writes nothing and says kMessage: each palette tool's click, the
// drags that carry a symbol or a line's end over a bar line, paste, and
// recording in step and real time over its record range. The document check
// keeps the rule through FaultIn.
class RestHoldsNoMusic {
public:
    // The one message of every door the rule refuses, from the string table.
    static constexpr int kMessage = kStrMultiMeasureRestHoldsNoMusic;

    // Whether music may not be written into the measure: true for a
    // multi-measure rest, false for any other measure and for none.
    static bool Refuses(const Measure* measure);

    // Whether the staff symbol may stand in a multi-measure rest.
    static bool MayStandInRest(StaffMeasureSymbol* symbol);

    // What the measure, a multi-measure rest, holds against the rule, as the
    // document check says it; null when it keeps the rule or is no rest.
    static const char* FaultIn(Measure* measure);
};
