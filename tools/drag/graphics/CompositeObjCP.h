#pragma once

#include "tools/drag/graphics/GraphicCP.h"

class CompositeObj;

// the handle of a group, at the centre of its members' bounds.
class CompositeObjCP : public GraphicCP {
public:
    CompositeObjCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, CompositeObj* object,
                   uint8_t flag);
    ~CompositeObjCP() override;

    CompositeObj* GetGroup() const;
};
