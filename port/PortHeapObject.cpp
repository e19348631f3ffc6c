/*
 * Routes class-level new and delete to the tracked allocator under one shared label.
 */
#include "port/PortHeapObject.h"

#include "store/TrackedAllocation.h"

void* PortHeapObject::operator new(std::size_t size) {
    return TrackedNew(size, "GraphicPort", 1);
}

void PortHeapObject::operator delete(void* pointer) {
    // A null pointer never reaches the tracking calls.
    if (!pointer) return;
    TrackedDeleteBegin(pointer);
    TrackedDeleteEnd(pointer);
}
