/*
 * Places a tie-end handle from its own copy of the mark's coordinate and tells which model objects
 * that copy refers to.
 */
#include "display/handles/MarkValueCP.h"

MarkValueCP::MarkValueCP(int32_t x, int32_t y, const MarkValueCrd& coordinate, uint8_t end)
    : ControlPoint(x, y), _markValueCrd(coordinate), _end(end) {
    SetSystemCrd(&_markValueCrd);
    SetStaff(_markValueCrd.GetStaff());
}

MarkValueCP::~MarkValueCP() = default;

bool MarkValueCP::IsBoundTo(const void* object) const {
    // Without this test, null would match any level that the coordinate lacks.
    if (!object) return false;
    const MarkValueCrd& c = _markValueCrd;
    return object == static_cast<MarkValue*>(c) || object == c.GetTieValue() ||
           object == c.GetGenericNote() || object == c.GetStem() || object == c.GetMeasure() ||
           IsPlacedFrom(object);
}
