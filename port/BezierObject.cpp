/*
 * Replays a stored cubic curve on a port and bounds it by its four points, a box that always
 * contains the curve.
 */
#include "port/BezierObject.h"

#include "port/GraphicPort.h"

#include <algorithm>

void BezierObject::Draw(GraphicPort& port) {
    port.DrawBezier(_h0, _v0, _h1, _v1, _h2, _v2, _h3, _v3);
}

void BezierObject::Bounds(Rect& out) const {
    out.left = std::min({_h0, _h1, _h2, _h3});
    out.top = std::min({_v0, _v1, _v2, _v3});
    out.right = std::max({_h0, _h1, _h2, _h3});
    out.bottom = std::max({_v0, _v1, _v2, _v3});
}
