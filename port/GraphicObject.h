#pragma once

#include "port/Rect.h"

#include "port/PortHeapObject.h"

class GraphicPort;

// An element of a graphic path: it draws itself on a port and tells its
// bounds in page units. Elements link into their path's ring through `_next`;
// they come from the tracked allocator and belong to their path.
class GraphicObject : public PortHeapObject {
public:
    GraphicObject() = default;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    virtual void Draw(GraphicPort& port) = 0;
    virtual ~GraphicObject() = default;
    virtual void Bounds(Rect& out) const = 0;

    GraphicObject* Next() const { return _next; }

private:
    friend class GraphicPath;
    GraphicObject* _next = nullptr;
};
