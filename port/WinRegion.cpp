/*
 * Pairs allocation and release of regions through the tracked allocator; release takes two steps,
 * begin then end, and skips null.
 */
#include "port/WinRegion.h"

#include "store/TrackedAllocation.h"

void* WinRegion::operator new(std::size_t size) {
    return TrackedNew(size, "WinRegion", 1);
}

void WinRegion::operator delete(void* pointer) {
    if (!pointer) return;
    TrackedDeleteBegin(pointer);
    TrackedDeleteEnd(pointer);
}
