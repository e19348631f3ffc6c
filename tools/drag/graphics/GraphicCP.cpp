/*
 * Keeps a handle's square centred on the point it stands for, converting between that point and
 * the frame's corner offset.
 */
#include "tools/drag/graphics/GraphicCP.h"

GraphicCP::GraphicCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, GraphicObj* object,
                     uint8_t flag)
    : ControlPoint(0, 0), _crd(coordinate), _object(object), _flag(flag) {
    // The pointer goes to the handle's own copy, not to the caller's coordinate.
    SetSystemCrd(&_crd);
    CentreOn(Point{x, y});
}

GraphicCP::~GraphicCP() = default;

void GraphicCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

bool GraphicCP::IsBoundTo(const void* object) const {
    return object && (object == static_cast<const void*>(_object) || IsPlacedFrom(object));
}

void GraphicCP::CentreOn(Point point) {
    // With a side of 100, a point at 300 gives offset 250.
    SetOffset(point.h - kDefaultSide / 2, point.v - kDefaultSide / 2);
}

Point GraphicCP::Centre() const {
    return Point{GetX() + kDefaultSide / 2, GetY() + kDefaultSide / 2};
}
