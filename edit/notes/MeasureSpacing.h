#pragma once

#include <cstdint>
#include <vector>

class GraphicPort;
class Measure;
class MeasureStaff;
class System;
class VoiceSymbol;

// Lays out the chords and rests of every voice of every staff of a measure by
// time. The measure's places are the moments at which a voice of any of its
// staves starts a chord or rest; every symbol that starts at a moment stands
// at that moment's place, so chords sounding together stand in line across
// the staves. A moment's place is where the durations put it (thousandths of
// the usable width, as each voice's own layout by durations gives them, the
// furthest right where the voices differ), moved right only as far as the
// symbols of the moment before it (heads, flags, dots, rests) and its own
// accidentals, grace notes and clef change need, and moved left again where
// that would carry a symbol past the bar line. A measure that cannot hold
// its moments takes the room from the other measures of its system, as far
// as their own symbols leave it; when the system has too little, the
// moments are squeezed alike and stay inside the bar lines. A whole rest
// stays in the middle of its measure.
class MeasureSpacing {
public:
    struct Outcome {
        // The measure staves in which something other than the exempt symbol moved.
        std::vector<MeasureStaff*> moved;
        // The widths of the system's measures changed: the whole system moved.
        bool widthsChanged = false;
        // The measure holds its symbols clear of each other (else they are squeezed).
        bool fits = true;
    };

    // Lays the measure out. The move of `exempt` (the symbol just inserted,
    // which its inserter draws) is not reported. With crossStaffShift a stem
    // whose notes lie in several voices keeps after each voice's previous
    // symbol the distance it has after its own. Without mayGrow a measure
    // without room is squeezed at once. With `only`, the places are found
    // from every staff but only the symbols of those measure staves move.
    static Outcome Lay(GraphicPort* port, Measure* measure, VoiceSymbol* exempt, bool crossStaffShift,
                       bool mayGrow, const std::vector<MeasureStaff*>* only = nullptr);

    // Lays the measure out as Lay does (stems across staves shifted, room
    // taken from the system) only when its symbols, where they stand, meet
    // each other, its bar lines or a clef change: after a sign that takes
    // room went into it. Nothing moves while they stand clear.
    static Outcome MakeRoom(GraphicPort* port, Measure* measure);
    // The same without taking room from the system: a measure whose symbols
    // meet is laid out in the width it has, squeezed when that is too little.
    static Outcome MakeRoomInItsWidth(GraphicPort* port, Measure* measure);

    // The page width at which the measure holds its chords and rests clear of
    // each other and of its bar lines, header included: what a system must
    // give it for nothing to be squeezed.
    static int32_t WidthNeeded(GraphicPort* port, Measure* measure);
    // Whether the measure's symbols, where they stand, keep everything its
    // layout keeps (what MakeRoom asks before it moves anything).
    static bool Holds(GraphicPort* port, Measure* measure);
    // Shares the system's width among its measures: each takes the width it
    // needs and a share of what the system has beyond that, in proportion,
    // so that a dense measure is wider than a sparse one. Later
    // justifications keep the shares.
    static void ShareSystemByNeeds(GraphicPort* port, System* system);
};
