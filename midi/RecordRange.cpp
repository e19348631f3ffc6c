#include "midi/RecordRange.h"

#include "edit/structure/MeasureNumbering.h"
#include "midi/PlayedBeats.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/RestHoldsNoMusic.h"

#include <algorithm>
#include <vector>

namespace {
RecordRange::Values gRecordRangeValues;

// The last number the measure carries: a multi-measure rest carries one for
// every bar it stands for.
int LastNumberOf(Measure* measure) {
    return measure->GetNumber() + MultiMeasure::MeasuresStoodFor(measure) - 1;
}

// The measure that carries the number, as the part shows its bars.
Measure* MeasureNumbered(const std::vector<Measure*>& measures, int number) {
    for (Measure* measure : measures)
        if (measure->GetNumber() <= number && number <= LastNumberOf(measure)) return measure;
    return nullptr;
}

// The beats of a bar of the measure, as the transport bar counts them: the
// beats the measure plays, a bar of a multi-measure rest those of its meter.
int BeatsOfRangeMeasure(Measure* measure) {
    return std::max<int>(1, PlayedBeats::MeterOf(measure).beats);
}
} // namespace

void RecordRange::Set(const Values& values) {
    gRecordRangeValues = values;
}

RecordRange::Values RecordRange::Get() {
    return gRecordRangeValues;
}

void RecordRange::Reset() {
    gRecordRangeValues = Values{};
}

bool RecordRange::Bounded(Document* document, Values& out, bool endMayFollow) {
    if (!document) return false;
    const std::vector<Measure*> measures = DocumentMeasures(document);
    if (measures.empty()) return false;
    Values v = gRecordRangeValues;
    Measure* start = MeasureNumbered(measures, v.startMeasure);
    if (!start) return false;
    const int16_t requestedEnd = v.endMeasure;
    Measure* end = v.endMeasure == 0 ? measures.back() : MeasureNumbered(measures, v.endMeasure);
    if (!end || end->GetNumber() < start->GetNumber()) end = measures.back();
    v.endMeasure = end->GetNumber();
    if (endMayFollow && requestedEnd > measures.back()->GetNumber())
        v.endMeasure = std::min<int16_t>(requestedEnd, kHighestMeasure);
    v.startBeat = int16_t(std::clamp<int>(v.startBeat, 1, BeatsOfRangeMeasure(start)));
    v.endBeat = int16_t(v.endBeat == 0 ? BeatsOfRangeMeasure(end)
                                       : std::clamp<int>(v.endBeat, 1, BeatsOfRangeMeasure(end)));
    if (end == start && v.endBeat < v.startBeat) v.endBeat = v.startBeat;
    out = v;
    return true;
}

bool RecordRange::MeetsMultiMeasureRest(Document* document, const Values& values) {
    if (!document) return false;
    for (Measure* measure : DocumentMeasures(document))
        if (measure->GetNumber() <= values.endMeasure && LastNumberOf(measure) >= values.startMeasure &&
            RestHoldsNoMusic::Refuses(measure))
            return true;
    return false;
}
