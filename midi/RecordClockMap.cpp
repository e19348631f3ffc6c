/*
 * Converts between the player's clock time and recording ticks through a list of segments, each
 * with a constant rate. The constructor walks the measures in order and cuts a segment at tempo
 * marks and bar lines, while AddSegment advances both running positions. TicksAt and ClockAt then
 * find the segment and interpolate in it.
 */
#include "midi/RecordClockMap.h"

#include "midi/ImportMeasureMap.h"
#include "midi/ZunaPlay.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>
#include <cmath>

RecordClockMap::RecordClockMap(const std::vector<Measure*>& measures, const ImportMeasureMap& map,
                               double startFactor) {
    double clock = 0.0;
    int64_t tick = 0;
    double factor = startFactor;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const auto index = int32_t(i);
        const ImportMeasureMap::Meter meter = map.MeterOf(index);
        const int32_t beats = std::max<int32_t>(1, meter.beats);
        const double beatTicks = double(map.TicksOf(index)) / beats;
        // A beat's clock units at a tempo factor of 1.0, as the player counts them.
        int32_t noCarry = 0;
        const double beatClock =
            ZunaPlay::BeatLength(ZunaPlay::kResolution, std::max<int32_t>(1, meter.unit), noCarry);
        const int64_t measureEnd = tick + map.TicksOf(index);
        // As the player does: a mark counts from its beat to the next mark or the bar line.
        int32_t fromBeat = 1;
        for (TimeElement* element : Children<MeasureTimeElementRel>(measures[i])) {
            const auto* tempo = dynamic_cast<const Tempo*>(element);
            if (!tempo) continue;
            // In a measure of 4 beats, a mark at beat 3 closes a segment of 2 beats. A mark before
            // the previous one is pulled up to it and adds no segment, and one past beat 5 is held
            // at the bar line; either still sets the factor for what follows.
            const int32_t beat = std::clamp<int32_t>(tempo->GetBeat(), fromBeat, beats + 1);
            const int64_t end =
                std::min(measureEnd, tick + int64_t(std::llround((beat - fromBeat) * beatTicks)));
            // The factor stretches the beat's clock time: 480 ticks over 240 units give 2 ticks a
            // unit at factor 1.0, and 1 at factor 2.0.
            AddSegment(clock, tick, end - tick, beatTicks / (beatClock * factor));
            fromBeat = beat;
            factor = ZunaPlay::TempoFactor(tempo);
        }
        AddSegment(clock, tick, measureEnd - tick, beatTicks / (beatClock * factor));
    }
    // Both lookups read a segment unconditionally, so the list must never be empty.
    if (_segments.empty()) _segments.push_back(Segment{0.0, 0, 1.0});
}

void RecordClockMap::AddSegment(double& clock, int64_t& tick, int64_t ticks, double ticksPerClock) {
    // Skipping empty pieces keeps the starts in rising order for the binary searches, and a
    // positive rate keeps the divisions valid.
    if (ticks <= 0 || !(ticksPerClock > 0.0)) return;
    _segments.push_back(Segment{clock, tick, ticksPerClock});
    clock += double(ticks) / ticksPerClock;
    tick += ticks;
}

int64_t RecordClockMap::TicksAt(double clock) const {
    // The last segment that starts at or before the time; before the first
    // and after the last the nearest one goes on.
    auto it = std::upper_bound(_segments.begin(), _segments.end(), clock,
                               [](double c, const Segment& s) { return c < s.clock; });
    const Segment& s = it == _segments.begin() ? *it : *(it - 1);
    return s.tick + int64_t(std::llround((clock - s.clock) * s.ticksPerClock));
}

double RecordClockMap::ClockAt(int64_t ticks) const {
    auto it = std::upper_bound(_segments.begin(), _segments.end(), ticks,
                               [](int64_t t, const Segment& s) { return t < s.tick; });
    const Segment& s = it == _segments.begin() ? *it : *(it - 1);
    return s.clock + double(ticks - s.tick) / s.ticksPerClock;
}
