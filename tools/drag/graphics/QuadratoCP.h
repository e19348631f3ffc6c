#pragma once

#include "tools/drag/graphics/GraphicCP.h"

class QuadratoObj;

// a handle of a rectangle (flag 0 its first corner, 1 its second, 2 its centre).
class QuadratoCP : public GraphicCP {
public:
    QuadratoCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, QuadratoObj* object, uint8_t flag);
    ~QuadratoCP() override;

    QuadratoObj* GetQuadrato() const;
};
