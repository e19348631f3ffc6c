/*
 * Places a stem's handle from the stem's bounds and the line space of its end note's staff. The
 * constructor only stores the coordinate and sets that staff; PlaceAtItsSymbol looks the staff up
 * again and then sets the offsets from PlaceFor.
 */
#include "display/handles/StemCP.h"

#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/staves/Staff.h"

StemCP::StemCP(int32_t x, int32_t y, const StemCrd& coordinate) : ControlPoint(x, y), _stemCrd(coordinate) {
    SetSystemCrd(&_stemCrd);
    SetStaff(EndStaffOf(_stemCrd.GetStem()));
}

StemCP::~StemCP() = default;

Staff* StemCP::EndStaffOf(Stem* stem) {
    Note* end = stem ? stem->EndNote() : nullptr;
    return end ? end->FindStaff() : nullptr;
}

Point StemCP::PlaceFor(GraphicPort* port, const StemCrd& coordinate) {
    Stem* stem = coordinate.GetStem();
    Staff* staff = EndStaffOf(stem);
    if (!staff) return Point{0, 0};
    const Rect bounds = stem->GetBounds(port, coordinate);
    const int32_t ls = staff->GetLineSpace();
    // Left 400, top 200 and line space 80 give (440, 120).
    if (stem->IsUp()) return Point{bounds.left + ls / 2, bounds.top - ls};
    return Point{bounds.left - ls / 2, bounds.bottom};
}

void StemCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

void StemCP::PlaceAtItsSymbol(GraphicPort* port) {
    SetStaff(EndStaffOf(_stemCrd.GetStem()));
    const Point at = PlaceFor(port, _stemCrd);
    SetOffset(at.h, at.v);
}

bool StemCP::IsBoundTo(const void* object) const {
    // Null must fail here, or it would match a coordinate that has no stem or measure.
    if (!object) return false;
    return object == _stemCrd.GetStem() || object == _stemCrd.GetChordSymbol() ||
           object == _stemCrd.GetMeasure() || IsPlacedFrom(object);
}
