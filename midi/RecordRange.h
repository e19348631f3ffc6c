#pragma once

#include <cstdint>

class Document;

// The record range of the transport bar: start measure and beat, end measure
// and beat, the end beat included, measures by number (a bar of a
// multi-measure rest by the number the part shows it at) and beats from 1. The
// transport bar sets it; recording and step entry read it bounded by the
// document they write into, so a range kept from another document or from
// before measures were deleted never names a measure that is not there.
class RecordRange {
public:
    struct Values {
        int16_t startMeasure = 1;
        int16_t startBeat = 1;
        int16_t endMeasure = 0; // 0: the document's last measure
        int16_t endBeat = 0;    // 0: the end measure's last beat
    };

    // The highest measure number a range may name.
    static constexpr int16_t kHighestMeasure = 9999;

    static void Set(const Values& values);
    static Values Get();
    // Back to the whole document.
    static void Reset();

    // The range held to the document: the start measure within its measures,
    // the beats within their measures' meters, the end not before the start.
    // False (the values untouched) when the document has no measure of the
    // start's number, so that the caller refuses with a message.
    // With endMayFollow the end may name a measure after the document's last
    // (step entry adds pages up to it); its beat is then held to the last
    // measure's meter.
    static bool Bounded(Document* document, Values& out, bool endMayFollow = false);
    // Whether a bar of the range lies in a multi-measure rest, which holds no
    // music (RestHoldsNoMusic): a recording over it is refused.
    static bool MeetsMultiMeasureRest(Document* document, const Values& values);
};
