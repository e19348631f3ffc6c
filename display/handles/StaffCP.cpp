/*
 * Places a staff's handle left of and above the staff's top left corner, selects it and tells
 * which objects it depends on.
 */
#include "display/handles/StaffCP.h"

#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/staves/Staff.h"

StaffCP::StaffCP(int32_t x, int32_t y, const StaffCrd& coordinate)
    : ControlPoint(x, y), _staffCrd(coordinate) {
    SetSystemCrd(&_staffCrd);
    SetStaff(_staffCrd.GetStaff());
}

StaffCP::~StaffCP() = default;

Point StaffCP::PlaceFor(const StaffCrd& coordinate) {
    Staff* staff = coordinate.GetStaff();
    System* system = coordinate.GetSystem();
    if (!staff || !system) return Point{0, 0};
    // Staff left 700, system left 500 and staff top 300 give (100, 200): x counts from the
    // system's left edge.
    return Point{staff->GetLeft() - DrawContextGeometry::SystemLeft(system) - kBesideStaff,
                 staff->GetTop() - kBesideStaff};
}

void StaffCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

bool StaffCP::IsBoundTo(const void* object) const {
    return object && (object == _staffCrd.GetStaff() || IsPlacedFrom(object));
}
