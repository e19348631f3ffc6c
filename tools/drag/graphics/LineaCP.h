#pragma once

#include "tools/drag/graphics/GraphicCP.h"

class Linea;

// the handle of one end of a line (flag 1 its first point, 0 its second).
class LineaCP : public GraphicCP {
public:
    LineaCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, Linea* object, uint8_t flag);
    ~LineaCP() override;

    Linea* GetLinea() const;
};
