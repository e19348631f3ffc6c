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
// drawn symbols need: heads, flags, dots and rests of the moments before
// clear of its own, its accidentals, grace notes and clef change, and the
// syllables of each line of lyrics under a staff a word space apart; and
// moved left again where that would carry a symbol past the bar line. A
// measure that cannot hold its symbols even at their least distances is
// squeezed alike inside its bar lines. A whole rest stays in the middle of
// its measure.
//
// How wide a measure should be comes from the ink it draws and the time of
// its moments (Needs); the doors that change a measure's music
// (VoiceRespacing) share a system's width by these needs where a measure
// has less than its symbols need.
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

    // Lays the measure out in the width it has. The move of `exempt` (the
    // symbol just inserted, which its inserter draws) is not reported. With
    // crossStaffShift a stem whose notes lie in several voices keeps after
    // each voice's previous symbol the distance it has after its own. With
    // `only`, the places are found from every staff but only the symbols of
    // those measure staves move.
    static Outcome Lay(GraphicPort* port, Measure* measure, VoiceSymbol* exempt, bool crossStaffShift,
                       const std::vector<MeasureStaff*>* only = nullptr);

    // The page widths a measure asks for, header included.
    struct Widths {
        // Its chords, rests and syllables clear of each other and of its bar
        // lines, however close (an empty measure four line spaces): less,
        // and they meet.
        int32_t least = 0;
        // Besides, each moment the room its time asks at two and a half line
        // spaces a quarter note (an empty measure its meter's time): the
        // width at which it reads at ease.
        int32_t wanted = 0;
        // Of which its header (the clef, key and time signature it opens with).
        int32_t header = 0;

        bool operator==(const Widths&) const = default;
    };
    static Widths Needs(GraphicPort* port, Measure* measure);
    // Needs(...).header, read from the measure's header alone, without its
    // symbols: what the same music needs elsewhere is its least width less
    // its header there, plus the header it would have.
    static int32_t HeaderNeeded(GraphicPort* port, Measure* measure);
    // Needs(...).least.
    static int32_t WidthNeeded(GraphicPort* port, Measure* measure);
    // While one lives, Needs (and WidthNeeded) remembers what it found for
    // each measure as its staves then stood (their line space, header, place
    // and width on the page, the reach of the bar line) and answers again from
    // memory while they stand so: its holder moves no chord, rest, sign or
    // stem but through Lay, which forgets its measure's needs; it deals
    // measures to systems, changes their widths (asking again for every
    // measure each time) and lays them out. Builds with debug checks measure
    // again at every remembered answer and fail when the two differ.
    class NeedsHeld {
    public:
        NeedsHeld();
        ~NeedsHeld();
        NeedsHeld(const NeedsHeld&) = delete;
        NeedsHeld& operator=(const NeedsHeld&) = delete;
    };
    // Whether the measure is at least as wide as its symbols need.
    static bool HasRoom(GraphicPort* port, Measure* measure);
    // Whether the measure asks its system for room: it is narrower than
    // its symbols need, or narrower than it wants while another measure of
    // its system is wider than that one wants.
    static bool WantsRoom(GraphicPort* port, Measure* measure);
    // Whether the measure's symbols, where they stand, keep everything its
    // layout keeps: clear of each other, of its bar lines and clef changes.
    static bool Holds(GraphicPort* port, Measure* measure);
    // How a span shares out among measures that need these widths: each
    // takes its least width and a share of the rest in proportion to what it
    // wants beyond that, up to what it wants; beyond that, in proportion to
    // what its music wants (its header left out, so that the same music
    // takes the same room in any measure). A span shorter than the least
    // widths is shared in proportion to them.
    static std::vector<int64_t> Shares(const std::vector<Widths>& needs, int64_t span);
    // Shares the span of consecutive measures of one system among them by
    // what each needs (Shares); later justifications keep the shares. True
    // when a width changed.
    static bool ShareByNeeds(GraphicPort* port, const std::vector<Measure*>& measures);
    // The same with the measures' needs already found (Needs, one for each
    // measure, as they stand now).
    static bool ShareByNeeds(const std::vector<Measure*>& measures, const std::vector<Widths>& needs);
    // The same for every measure of the system.
    static bool ShareSystemByNeeds(GraphicPort* port, System* system);
};
