#include "midi/VelocityRamp.h"

#include "edit/structure/MeasureNumbering.h"
#include "midi/MIDIUtility.h"
#include "midi/PlayedBeats.h"
#include "model/notes/GenericNote.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kRampClocksPerBeat = 32000.0;
// The weight of a beat when no tempo is in force: a quarter at 60 a minute.
constexpr double kRampDefaultWeight = 60.0 / (60.0 * 4.0);

// The beats the measure plays, as the player and the recordings count them: a
// measure holding more than its meter weighs every beat it plays.
int32_t RampBeats(Measure* measure) {
    return PlayedBeats::Of(measure);
}

int32_t RampUnit(Measure* measure) {
    return PlayedBeats::MeterOf(measure).unit;
}

Tempo* LastTempoOf(Measure* measure) {
    Tempo* last = nullptr;
    for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
        if (auto* tempo = dynamic_cast<Tempo*>(element)) last = tempo;
    return last;
}

// The note's start in beats of its measure, counted from 0.
double BeatsBeforeNote(GenericNote* note, Measure* measure) {
    NoteOn* on = FindNoteOn(note);
    MarkUp* mark = on ? MarkUpSoundEventRel::GetMarkUp(on) : nullptr;
    if (!mark) return 0.0;
    // The marks count beats of the reduced unit; the weights count the measure's own.
    const double wholes =
        (mark->GetBeat() - 1 + mark->GetClock() / kRampClocksPerBeat) / ReducedBeatUnit(measure);
    return std::clamp(wholes * RampUnit(measure), 0.0, double(RampBeats(measure)));
}

} // namespace

double TempoWeight(const Tempo* tempo) {
    const int product = tempo ? int(tempo->GetTempo()) * int(tempo->GetBeatUnit()) : 0;
    // A tempo of 0 or less (a damaged file) plays as no tempo.
    return product > 0 ? 60.0 / product : kRampDefaultWeight;
}

Tempo* FindTempoBefore(Document* document, Measure* measure) {
    const std::vector<Measure*> all = DocumentMeasures(document);
    auto at = std::find(all.begin(), all.end(), measure);
    while (at != all.begin()) {
        --at;
        if (Tempo* tempo = LastTempoOf(*at)) return tempo;
    }
    return nullptr;
}

namespace {

// The measure's weight up to `beats` beats from its start, with the weight of
// the tempo in force before it given.
double RampWeightInMeasure(Measure* measure, double beats, double weightBefore) {
    const double unitFactor = 4.0 / RampUnit(measure);
    double weight = weightBefore;
    double previous = 0.0;
    double total = 0.0;
    for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
        auto* tempo = dynamic_cast<Tempo*>(element);
        if (!tempo) continue;
        const double at = std::min(double(std::max<int16_t>(tempo->GetBeat(), 1) - 1), beats);
        if (at > previous) total += (at - previous) * weight * unitFactor;
        previous = std::max(previous, at);
        weight = TempoWeight(tempo);
    }
    if (beats > previous) total += (beats - previous) * weight * unitFactor;
    return total;
}

// Where a measure of the ramp stands: the weight of the ramp's measures before
// it, and the weight of the tempo in force at its start.
struct RampMeasure {
    double offset = 0.0;
    double weightBefore = kRampDefaultWeight;
};

} // namespace

double MeasureTimeWeight(Document* document, Measure* measure, double beats) {
    if (!measure) return 0.0;
    Tempo* before = FindTempoBefore(document, measure);
    return RampWeightInMeasure(measure, beats, before ? TempoWeight(before) : kRampDefaultWeight);
}

double MeasureTimeWeight(Document* document, Measure* measure) {
    return measure ? MeasureTimeWeight(document, measure, RampBeats(measure)) : 0.0;
}

void ApplyVelocityRamp(Document* document, const std::vector<GenericNote*>& notes, int32_t startVelocity,
                       int32_t endVelocity) {
    // The measures the notes lie in, each once.
    std::map<Measure*, RampMeasure> ramp;
    for (GenericNote* note : notes)
        if (Measure* measure = note ? MeasureOfNote(note) : nullptr) ramp.emplace(measure, RampMeasure{});
    if (ramp.empty()) return;
    // One walk of the score's measures in order, with the tempo in force as
    // it goes: the cost grows with the measures and the notes, never with
    // their product.
    double total = 0.0;
    double weight = kRampDefaultWeight;
    for (Measure* measure : DocumentMeasures(document)) {
        const auto found = ramp.find(measure);
        if (found != ramp.end()) {
            found->second = RampMeasure{total, weight};
            total += RampWeightInMeasure(measure, RampBeats(measure), weight);
        }
        if (Tempo* last = LastTempoOf(measure)) weight = TempoWeight(last);
    }
    const double slope = total > 0.0 ? double(endVelocity - startVelocity) / total : 0.0;
    for (GenericNote* note : notes) {
        Measure* measure = note ? MeasureOfNote(note) : nullptr;
        NoteOn* on = measure ? FindNoteOn(note) : nullptr;
        if (!on) continue;
        const RampMeasure& at = ramp[measure];
        const double place =
            at.offset + RampWeightInMeasure(measure, BeatsBeforeNote(note, measure), at.weightBefore);
        const auto velocity = int32_t(std::trunc(startVelocity + place * slope));
        on->SetVelocity(int16_t(std::clamp(velocity, kLowestVelocity, kHighestVelocity)));
    }
}
