#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"

// The handle of a bar line: the left edge of a measure, or (end flag 1) the
// right edge of the last measure of a system. Dragging it sideways changes
// the measure widths. It keeps a copy of the measure staff's coordinate, which
// places it; its square has the line space of the measure's first staff.
class MeasureCP : public ControlPoint {
public:
    // Half the default side: the square stands centred on the bar line.
    static constexpr int32_t kBarLineShift = 50;
    // How far above the top of the measure's first staff the square stands.
    static constexpr int32_t kAboveStaff = 100;

    MeasureCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, uint8_t end);
    ~MeasureCP() override;

    // The offsets of the handle of the measure's left edge, or of its right
    // edge: x = edge − system left − 50, y = top of the measure's first staff − 100.
    static Point PlaceFor(const MeasureStaffCrd& coordinate, bool rightEnd);
    // The staff of the measure's first measure staff, null when it has none.
    static Staff* FirstStaffOf(Measure* measure);

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    MeasureStaffCrd* GetMeasureStaffCrd() { return &_measureStaffCrd; }
    bool IsRightEnd() const { return _end != 0; }

private:
    MeasureStaffCrd _measureStaffCrd;
    uint8_t _end;
};
