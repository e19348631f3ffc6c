/*
 * Ties a graphic handle to a whole group.
 */
#include "tools/drag/graphics/CompositeObjCP.h"

#include "model/graphics/CompositeObj.h"

CompositeObjCP::CompositeObjCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, CompositeObj* object,
                               uint8_t flag)
    : GraphicCP(x, y, coordinate, object, flag) {}

CompositeObjCP::~CompositeObjCP() = default;

CompositeObj* CompositeObjCP::GetGroup() const {
    // The constructor accepts only a CompositeObj, so the stored object has this type.
    return static_cast<CompositeObj*>(GetObject());
}
