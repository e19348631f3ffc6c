#pragma once

#include "tools/drag/graphics/GraphicCP.h"

class Cerchio;

// a handle of an ellipse (flag 0 its first corner, 1 its second, 2 its centre).
class CerchioCP : public GraphicCP {
public:
    CerchioCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, Cerchio* object, uint8_t flag);
    ~CerchioCP() override;

    Cerchio* GetCerchio() const;
};
