#pragma once

#include <cstdint>
#include <vector>

class ImportMeasureMap;
class Measure;

// Where the clock units of a real-time recording fall in the measures being
// written. The player makes each quarter last as long as the tempo in force
// says, a tempo mark taking effect from its beat on, while the transcription
// counts ticks at one division for the whole range; this map turns clock
// units counted from the start of the range's first measure into ticks of
// the measure map and back, segment by segment of constant tempo, so notes
// played in time with the playback land on their beats after a tempo change.
class RecordClockMap {
public:
    // The measures of the range with their map, and the seconds a quarter
    // lasts at the start of the first one (the player's tempo there).
    RecordClockMap(const std::vector<Measure*>& measures, const ImportMeasureMap& map, double startFactor);

    int64_t TicksAt(double clock) const;
    double ClockAt(int64_t ticks) const;

private:
    struct Segment {
        double clock;
        int64_t tick;
        double ticksPerClock;
    };
    void AddSegment(double& clock, int64_t& tick, int64_t ticks, double ticksPerClock);

    std::vector<Segment> _segments;
};
