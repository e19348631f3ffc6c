#pragma once

#include <cstdint>

class GraphicPort;
class Measure;

// The units in which symbols stand in a measure: x in thousandths of the
// measure's usable width (its width less the clef, key and time signature
// header), counted from the end of the header; y in thousandths of the
// staff's line space below its top line. A measure whose header takes its
// whole width has no usable width: no horizontal step applies there and its
// header share is 0; a line space below 2 turns every vertical step into 0.
class MeasureUnits {
public:
    static constexpr int32_t kWhole = 1000;
    static constexpr int32_t kSmallestLineSpace = 2;

    // The width less the header, measured at the line space.
    static int32_t Usable(GraphicPort* port, Measure* measure, int32_t lineSpace);
    // The header in thousandths of the usable width, truncated toward zero:
    // the left bar line stands at minus this.
    static int32_t HeaderShare(GraphicPort* port, Measure* measure, int32_t lineSpace);
    // A pointer step in page units as thousandths of the usable width.
    static int32_t StepX(GraphicPort* port, Measure* measure, int32_t lineSpace, int32_t dx);
    // A pointer step in page units as thousandths of the line space.
    static int32_t StepY(int32_t lineSpace, int32_t dy);
};
