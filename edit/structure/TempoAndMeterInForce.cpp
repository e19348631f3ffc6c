/*
 * Answers what meter or tempo holds at a measure by walking back through the document's measures,
 * and compares and links tempo marks. The tempo searches differ only in an exclusive beat limit:
 * they try the measure itself below that limit, then whole earlier measures, nearest first.
 * Nothing is cached, so each backward walk lists the measures afresh and sees the structure as it
 * stands at the call.
 */
#include "edit/structure/TempoAndMeterInForce.h"

#include "edit/structure/BarlineRanges.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The measures before the measure, nearest first; empty when it is not in the document.
std::vector<Measure*> MeasuresBefore(Document* document, Measure* measure, bool includingItself) {
    std::vector<Measure*> all = DocumentMeasures(document);
    auto at = std::find(all.begin(), all.end(), measure);
    if (at == all.end()) return {};
    if (includingItself) ++at;
    std::vector<Measure*> before(all.begin(), at);
    // Nearest first lets the searches return at their first hit; in document order they would find
    // the oldest mark instead.
    std::reverse(before.begin(), before.end());
    return before;
}

// The mark of the measure at the greatest beat before `beat`; the later one
// in symbol order among marks of the same beat.
Time* LatestMarkBefore(Measure* measure, int16_t beat) {
    Time* found = nullptr;
    // The limit is exclusive and ties go to the later symbol: with marks on beats 1, 3 and 3,
    // limit 4 gives the second mark on 3, limit 3 gives the one on 1.
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<Time*>(symbol); mark && mark->GetBeat() < beat)
            if (!found || mark->GetBeat() >= found->GetBeat()) found = mark;
    return found;
}

} // namespace

TimeSignature* FindPreviousTimeSignature(Document* document, Measure* measure) {
    for (Measure* earlier : MeasuresBefore(document, measure, false))
        if (TimeSignature* signature = FindTimeSignature(earlier)) return signature;
    return nullptr;
}

Time* FindTimeInForce(Document* document, Measure* measure) {
    return FindTimeInForce(document, measure, INT16_MAX);
}

Time* FindTimeInForceAtStart(Document* document, Measure* measure) {
    // As an exclusive limit, 2 admits a mark on beat 1 but not one on beat 2.
    constexpr int16_t kAfterTheFirstBeat = 2;
    return FindTimeInForce(document, measure, kAfterTheFirstBeat);
}

Time* FindTimeInForce(Document* document, Measure* measure, int16_t beat) {
    // The measure's own marks are read before its place in the document is looked up, so they
    // count even when it is not found there.
    if (Time* mark = LatestMarkBefore(measure, beat)) return mark;
    for (Measure* earlier : MeasuresBefore(document, measure, false))
        if (Time* mark = LatestMarkBefore(earlier, INT16_MAX)) return mark;
    return nullptr;
}

bool TempoMarkMatches(const Time* mark, int16_t tempo, int16_t upperTempo, uint8_t noteValue) {
    return mark->GetTempo() == tempo && mark->GetTempoMax() == upperTempo &&
           mark->GetNoteValue() == noteValue;
}

bool TempoMarkMatches(const Time* mark, int16_t tempo, int16_t upperTempo, uint8_t noteValue, int16_t dots,
                      int16_t ratioLeft, int16_t ratioRight) {
    return TempoMarkMatches(mark, tempo, upperTempo, noteValue) && mark->GetDots() == dots &&
           mark->GetRatioLeft() == ratioLeft && mark->GetRatioRight() == ratioRight;
}

bool TempoMarksMatch(const Time* mark, const Time* other) {
    return TempoMarkMatches(mark, other->GetTempo(), other->GetTempoMax(), other->GetNoteValue(),
                            other->GetDots(), other->GetRatioLeft(), other->GetRatioRight());
}

void AttachTimeToMeasure(Measure* measure, Time* mark) {
    constexpr int16_t kOnTheBeat = 0;
    Tempo* element = MeasureTimeElementRel::AcquireTempo(measure, mark->GetBeat(), kOnTheBeat);
    // Both directions are set, so the element leads to its mark and the mark to its element.
    element->SetTime(mark);
    mark->SetTempoElement(element);
}
