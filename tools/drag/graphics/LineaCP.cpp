/*
 * Builds a line's end handle on GraphicCP; the downcast needs no check because the constructor
 * accepts only a Linea.
 */
#include "tools/drag/graphics/LineaCP.h"

#include "model/graphics/Linea.h"

LineaCP::LineaCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, Linea* object, uint8_t flag)
    : GraphicCP(x, y, coordinate, object, flag) {}

LineaCP::~LineaCP() = default;

Linea* LineaCP::GetLinea() const {
    return static_cast<Linea*>(GetObject());
}
