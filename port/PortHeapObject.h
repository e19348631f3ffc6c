#pragma once

#include <cstddef>

// Base of the port's heap objects (regions, font objects, paths and their
// elements): they come from the tracked allocator, so each one a caller
// forgets to delete stays listed in the registry of live allocations, and
// deleting one twice ends the process.
class PortHeapObject {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);
};
