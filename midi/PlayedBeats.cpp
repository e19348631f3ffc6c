#include "midi/PlayedBeats.h"

#include "model/notes/MarkUp.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOff.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>

namespace {
// A meter that cannot be counted (a damaged file) plays as 4/4.
constexpr int32_t kFallbackBeatsInPlayedBeats = 4;
constexpr int16_t kFallbackUnitInPlayedBeats = 4;
constexpr int64_t kQuartersPerWholeInPlayedBeats = 4;
} // namespace

int32_t PlayedBeats::Reached(Measure* measure) {
    int32_t reached = 0;
    for (TimeElement* element : LinkedChildrenOf<MeasureTimeElementRel>(measure)) {
        if (!dynamic_cast<MarkUp*>(element)) continue; // a tempo change makes no note
        // Beats are counted from 1: a note's end on a beat's start lies after
        // the beats before it; a note that starts there, or anything inside
        // the beat, needs the beat itself.
        const bool endsOnTheBeat = element->GetClock() == 0 && dynamic_cast<TimeOff*>(element);
        reached = std::max<int32_t>(reached, endsOnTheBeat ? element->GetBeat() - 1 : element->GetBeat());
    }
    return reached;
}

PlayedBeats::Meter PlayedBeats::MeterOf(Measure* measure) {
    Meter meter;
    if (!measure) return meter;
    if (measure->GetBeats() >= 1 && measure->GetBeatUnit() >= 1) {
        meter.beats = measure->GetBeats();
        meter.unit = measure->GetBeatUnit();
    } else {
        meter.beats = kFallbackBeatsInPlayedBeats;
        meter.unit = kFallbackUnitInPlayedBeats;
    }
    meter.bars = std::max<int32_t>(1, MultiMeasure::MeasuresStoodFor(measure));
    // A multi-measure rest holds no notes; any other measure lasts all its music takes.
    const int32_t reached = meter.bars == 1 ? Reached(measure) : 0;
    meter.lengthened = reached > meter.beats;
    meter.beats = std::max(meter.beats, reached);
    return meter;
}

int32_t PlayedBeats::Of(Measure* measure) {
    return MeterOf(measure).Total();
}

std::vector<ImportMeasureMap::Meter> PlayedBeats::Meters(const std::vector<Measure*>& measures) {
    std::vector<ImportMeasureMap::Meter> meters;
    meters.reserve(measures.size());
    for (Measure* measure : measures) {
        const Meter meter = MeterOf(measure);
        meters.push_back({int16_t(meter.Total()), meter.unit});
    }
    return meters;
}

PlayedBeats::Place PlayedBeats::PlaceOf(const std::vector<Measure*>& measures, int64_t ticks,
                                        int32_t division) {
    Place place;
    if (measures.empty() || division < 1) return place;
    // Ticks times the beat unit, so that a beat of any unit is a whole number of them.
    const int64_t wholeTicks = int64_t(division) * kQuartersPerWholeInPlayedBeats;
    int64_t start = 0;
    for (size_t i = 0; i < measures.size(); ++i) {
        const Meter meter = MeterOf(measures[i]);
        const int64_t scaled = std::max<int64_t>(0, ticks - start) * meter.unit;
        const int64_t length = int64_t(meter.Total()) * wholeTicks;
        place.index = int32_t(i);
        if (scaled < length || i + 1 == measures.size()) {
            place.beat = int32_t(std::min<int64_t>(scaled / wholeTicks, meter.Total() - 1)) + 1;
            return place;
        }
        start += length / meter.unit;
    }
    return place;
}
