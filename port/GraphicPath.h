#pragma once

#include "port/PortHeapObject.h"

class GraphicObject;
class GraphicPort;

// A recorded path: a ring of elements kept by a pointer to its last one, the
// elements' next links closing the ring. Elements are appended at the end and
// walked from the first. The path owns its elements; whoever opened the path
// owns the path.
class GraphicPath : public PortHeapObject {
public:
    GraphicPath() = default;
    ~GraphicPath();
    GraphicPath(const GraphicPath&) = delete;
    GraphicPath& operator=(const GraphicPath&) = delete;

    // Appends an element that belongs to no ring yet; the path takes it over.
    void AddLast(GraphicObject* element);
    GraphicObject* First() const;
    GraphicObject* Last() const { return _last; }
    // The element after `element`, or null after the last.
    GraphicObject* Next(const GraphicObject* element) const;
    int Count() const;
    // Draws the elements present when the walk starts, from the first.
    void DrawAll(GraphicPort& port) const;
    // Unlinks and frees every element.
    void DeleteAll();

private:
    GraphicObject* _last = nullptr;
};
