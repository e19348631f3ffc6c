/*
 * Replays a stored line through a port and reports the box around its endpoints.
 */
#include "port/LineObject.h"

#include "port/GraphicPort.h"

#include <algorithm>

void LineObject::Draw(GraphicPort& port) {
    port.DrawLine(_startH, _startV, _endH, _endV);
}

// A horizontal or vertical line gives a box without height or width, which Rect::EmptyRect counts
// as empty.
void LineObject::Bounds(Rect& out) const {
    out.left = std::min(_startH, _endH);
    out.top = std::min(_startV, _endV);
    out.right = std::max(_startH, _endH);
    out.bottom = std::max(_startV, _endV);
}
