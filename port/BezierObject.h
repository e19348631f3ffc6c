#pragma once

#include "port/GraphicObject.h"

#include <cstdint>

// A cubic curve of a path: start point p0, control points p1 and p2, end
// point p3, in page units as they were given to the port.
class BezierObject : public GraphicObject {
public:
    BezierObject(int32_t h0, int32_t v0, int32_t h1, int32_t v1, int32_t h2, int32_t v2, int32_t h3,
                 int32_t v3)
        : _h0(h0), _v0(v0), _h1(h1), _v1(v1), _h2(h2), _v2(v2), _h3(h3), _v3(v3) {}

    void Draw(GraphicPort& port) override;
    // The rectangle around the four points (not around the curve itself).
    void Bounds(Rect& out) const override;

    int32_t _h0, _v0, _h1, _v1, _h2, _v2, _h3, _v3;
};
