/*
 * Places a bar line handle above the measure's first staff and tells which model objects it
 * depends on. PlaceFor is static, so the offsets can be computed without a handle and then passed
 * to the constructor. Both take the staff from FirstStaffOf, so height and square size refer to
 * the same staff.
 */
#include "display/handles/MeasureCP.h"

#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/staves/Staff.h"

MeasureCP::MeasureCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, uint8_t end)
    : ControlPoint(x, y), _measureStaffCrd(coordinate), _end(end) {
    SetSystemCrd(&_measureStaffCrd);
    SetStaff(FirstStaffOf(_measureStaffCrd.GetMeasure()));
}

MeasureCP::~MeasureCP() = default;

Staff* MeasureCP::FirstStaffOf(Measure* measure) {
    if (!measure) return nullptr;
    // The body returns on its first pass, so only the first child is read; a measure without
    // children falls through to null.
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        return measureStaff->GetStaff();
    return nullptr;
}

Point MeasureCP::PlaceFor(const MeasureStaffCrd& coordinate, bool rightEnd) {
    Measure* measure = coordinate.GetMeasure();
    System* system = coordinate.GetSystem();
    Staff* staff = FirstStaffOf(measure);
    // A missing measure or system gives (0, 0), whereas a missing staff only counts as top 0.
    if (!measure || !system) return Point{0, 0};
    const int32_t edge =
        rightEnd ? DrawContextGeometry::MeasureRight(measure) : DrawContextGeometry::MeasureLeft(measure);
    const int32_t top = staff ? staff->GetTop() : 0;
    // With the edge at 2300, the system's left at 300 and the staff top at 400, the place is
    // (1950, 300).
    return Point{edge - DrawContextGeometry::SystemLeft(system) - kBarLineShift, top - kAboveStaff};
}

void MeasureCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

bool MeasureCP::IsBoundTo(const void* object) const {
    if (!object) return false;
    return object == _measureStaffCrd.GetMeasure() || object == _measureStaffCrd.GetMeasureStaff() ||
           IsPlacedFrom(object);
}
