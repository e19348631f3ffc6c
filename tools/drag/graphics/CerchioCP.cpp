/*
 * Ties a graphic handle to an ellipse; the constructor takes only a Cerchio, so GetCerchio can
 * downcast without a check.
 */
#include "tools/drag/graphics/CerchioCP.h"

#include "model/graphics/Cerchio.h"

CerchioCP::CerchioCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, Cerchio* object, uint8_t flag)
    : GraphicCP(x, y, coordinate, object, flag) {}

CerchioCP::~CerchioCP() = default;

Cerchio* CerchioCP::GetCerchio() const {
    return static_cast<Cerchio*>(GetObject());
}
