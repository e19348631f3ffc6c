/*
 * Centres one slur handle on its point and ties it to the slur and to that point's anchor. The
 * position comes from the anchor at the point's own index, but the square's size comes from the
 * staff of GetAnchor0, in the constructor and in PlaceFor alike, so centring and size agree.
 */
#include "display/handles/SlurCP.h"

#include "display/handles/SlurAllCP.h"
#include "model/marks/Slur.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/staves/Staff.h"

SlurCP::SlurCP(int32_t x, int32_t y, Slur* slur, uint8_t index, const SystemCrd& system)
    : ControlPoint(x, y), _slur(slur), _systemCrd(system), _index(index) {
    // This is the class's own copy, which hides the base's private pointer of the same name.
    SetSystemCrd(&_systemCrd);
    MeasureStaff* anchor = slur ? slur->GetAnchor0() : nullptr;
    SetStaff(anchor ? anchor->GetStaff() : nullptr);
}

SlurCP::~SlurCP() = default;

Point SlurCP::PlaceFor(GraphicPort* port, Slur* slur, int k) {
    MeasureStaff* anchor = slur ? slur->GetAnchor(k) : nullptr;
    Staff* staff = anchor ? anchor->GetStaff() : nullptr;
    Measure* measure = anchor ? MeasureMeasureStaffRel::GetMeasure(anchor) : nullptr;
    if (!staff || !measure) return Point{0, 0};
    const Point stored = slur->GetOffset(k);
    const Point at = Spanner::SystemPoint(port, measure, staff, stored.h, stored.v);
    MeasureStaff* first = slur->GetAnchor0();
    Staff* sized = first ? first->GetStaff() : nullptr;
    // With a line space of 90, half is 45, and a point at (600, 300) gives the offsets (555, 255).
    const int32_t half = (sized ? sized->GetLineSpace() : kDefaultSide) / 2;
    return Point{at.h - half, at.v - half};
}

SlurAllCP* SlurCP::GetSet(SlurCP* point) {
    return SlurAllCP::SetOf(point);
}

void SlurCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

bool SlurCP::IsBoundTo(const void* object) const {
    if (!object) return false;
    if (object == _slur) return true;
    // The index is checked before it is used to fetch the anchor.
    return (_slur && _index < Slur::kPoints && object == _slur->GetAnchor(_index)) || IsPlacedFrom(object);
}
