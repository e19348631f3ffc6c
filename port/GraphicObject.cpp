/*
 * Routes the heap storage of path elements through the tracked allocator; derived classes inherit
 * both operators.
 */
#include "port/GraphicObject.h"

#include "store/TrackedAllocation.h"

void* GraphicObject::operator new(std::size_t size) {
    return TrackedNew(size, "GraphicObject", 1);
}

void GraphicObject::operator delete(void* pointer) {
    if (!pointer) return;
    TrackedDeleteBegin(pointer);
    TrackedDeleteEnd(pointer);
}
