#include "midi/PlayedBeats.h"

#include "edit/notes/VoiceDuration.h"
#include "midi/MIDIUtility.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOff.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <cmath>

namespace {
// A meter that cannot be counted (a damaged file) plays as 4/4.
constexpr int32_t kFallbackBeatsInPlayedBeats = 4;
constexpr int16_t kFallbackUnitInPlayedBeats = 4;
constexpr int64_t kQuartersPerWholeInPlayedBeats = 4;
// Durations within this many whole notes are one, as the overfilled voice is told.
constexpr double kSameLengthInPlayedBeats = 0.0001;

// Whether the voice holds a whole rest and, besides it, grace chords at
// most: such a rest stands for the whole measure, whatever its meter.
bool HoldsAMeasureRest(Voice* voice) {
    int symbols = 0;
    bool wholeRest = false;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        if (dynamic_cast<GraceChord*>(symbol)) continue;
        ++symbols;
        auto* rest = dynamic_cast<Pause*>(symbol);
        wholeRest = rest && rest->GetValueCode() == NoteValue::kWhole;
    }
    return symbols == 1 && wholeRest;
}
} // namespace

int32_t PlayedBeats::Written(Measure* measure, int16_t unit) {
    double longest = 0.0;
    for (MeasureStaff* cell : LinkedChildrenOf<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : LinkedChildrenOf<MeasureStaffVoiceRel>(cell)) {
            if (HoldsAMeasureRest(voice)) continue;
            // The voice's chords and rests, grace chords left out: a grace
            // note takes no time of the measure.
            double total = 0.0;
            VoiceExceedsMeter(voice, total);
            longest = std::max(longest, total);
        }
    // Beats are counted from 1: music that ends on a beat's start lies in
    // the beats before it; anything inside a beat needs the beat itself.
    const double beats = longest * ReducedBeatUnit(unit);
    return std::max<int32_t>(0, int32_t(std::ceil(beats - kSameLengthInPlayedBeats * ReducedBeatUnit(unit))));
}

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
    // A multi-measure rest holds no notes; any other measure lasts all its
    // music is written for, and at least until its last sound event.
    const int32_t reached = meter.bars == 1 ? std::max(Written(measure, meter.unit), Reached(measure)) : 0;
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
