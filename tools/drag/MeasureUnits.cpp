/*
 * Converts horizontal distances into parts of kWhole, which spans the measure's width after its
 * header, and vertical ones into parts of a line space. Widths or spacings too small to divide by
 * give 0.
 */
#include "tools/drag/MeasureUnits.h"

#include "edit/MeasureHeaderWidth.h"
#include "model/structure/document/Measure.h"

#include <cmath>

int32_t MeasureUnits::Usable(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    if (!measure) return 0;
    return measure->GetWidth() - MeasureHeaderWidth(port, measure, lineSpace);
}

int32_t MeasureUnits::HeaderShare(GraphicPort* port, Measure* measure, int32_t lineSpace) {
    const int32_t usable = Usable(port, measure, lineSpace);
    if (usable <= 0) return 0;
    return int32_t(std::trunc(double(kWhole) / usable * MeasureHeaderWidth(port, measure, lineSpace)));
}

int32_t MeasureUnits::StepX(GraphicPort* port, Measure* measure, int32_t lineSpace, int32_t dx) {
    const int32_t usable = Usable(port, measure, lineSpace);
    if (usable <= 0) return 0;
    // Truncation goes toward zero, so equal steps left and right cancel out.
    return int32_t(std::trunc(double(kWhole) / usable * dx));
}

int32_t MeasureUnits::StepY(int32_t lineSpace, int32_t dy) {
    if (lineSpace < kSmallestLineSpace) return 0;
    // The 64-bit product keeps a large dy from overflowing.
    return int32_t(int64_t(dy) * kWhole / lineSpace);
}
