#pragma once

#include "port/GraphicObject.h"

#include <cstdint>

// A straight line of a path, in page units.
class LineObject : public GraphicObject {
public:
    LineObject(int32_t startH, int32_t startV, int32_t endH, int32_t endV)
        : _startH(startH), _startV(startV), _endH(endH), _endV(endV) {}

    void Draw(GraphicPort& port) override;
    void Bounds(Rect& out) const override;

    int32_t _startH, _startV, _endH, _endV;
};
