/*
 * Builds a rectangle's handle on GraphicCP; the constructor takes only a QuadratoObj, which is
 * what lets GetQuadrato downcast without a check.
 */
#include "tools/drag/graphics/QuadratoCP.h"

#include "model/graphics/QuadratoObj.h"

QuadratoCP::QuadratoCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, QuadratoObj* object,
                       uint8_t flag)
    : GraphicCP(x, y, coordinate, object, flag) {}

QuadratoCP::~QuadratoCP() = default;

QuadratoObj* QuadratoCP::GetQuadrato() const {
    return static_cast<QuadratoObj*>(GetObject());
}
