/*
 * Finds how far a key, meter or tempo reaches by walking the document's measures up to the next
 * one where the value changes, each kind of value having its own test for a change.
 */
#include "edit/structure/HeldMeasureRuns.h"

#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MultiMeasureRests.h"
#include "edit/structure/TempoCarryOver.h"
#include "model/structure/document/Measure.h"

#include <algorithm>

bool HeldValueChangesAt(Document* document, Measure* measure, HeldValue held) {
    switch (held) {
    case HeldValue::kKey:
        return ShowsKeyChange(document, measure);
    case HeldValue::kMeter:
        return ShowsMeterChange(document, measure);
    case HeldValue::kTempo:
        // A tempo in the score's first measure replaces nothing, so it is no change.
        return MeasureBefore(document, measure) && FindMeasureTime(measure);
    case HeldValue::kNone:
        break;
    }
    return false;
}

// With changes at measures 5 and 9, a run from 5 passes over 5 itself and ends at 8.
int32_t HeldRunEnd(Document* document, int32_t fromNumber, HeldValue held) {
    if (held == HeldValue::kNone) return fromNumber;
    // A multi-measure rest carries its first number; a change never falls
    // inside one, since a rest breaks at every change.
    for (Measure* measure : DocumentMeasures(document))
        if (measure->GetNumber() > fromNumber && HeldValueChangesAt(document, measure, held))
            return measure->GetNumber() - 1;
    // The maximum keeps a start beyond the last measure from ending before itself.
    return std::max(fromNumber, LastMeasureNumber(document));
}
