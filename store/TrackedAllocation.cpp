/*
 * Allocates from the C heap and records the blocks in the DebugMemory registry with the file and
 * line of the request. A block enters the registry after allocation and leaves it before free, so
 * release it through the functions here, not by a plain free. The list functions release linked
 * blocks whose next pointer sits at a fixed byte offset.
 */
#include "store/TrackedAllocation.h"

#include "platform/AssertFailed.h"
#include "store/DebugMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

void* RecordInTrackedAllocation(void* block, const char* file, int line) {
    // The record constructor refuses a null block, so an exhausted heap ends here.
    DebugMemory::EnsureGlobal().Add(block, file, line);
    return block;
}

void Forget(void* block) {
    // Does not create a registry: without one there is no record to remove, and the release goes
    // on.
    if (DebugMemory* registry = DebugMemory::Global()) registry->Remove(block);
}

void* NextAt(void* element, std::size_t offset) {
    void* next;
    // Copied bytewise because an offset such as 6 need not be aligned for a pointer.
    std::memcpy(&next, static_cast<char*>(element) + offset, sizeof next);
    return next;
}

} // namespace

void* TrackedNew(std::size_t size, const char* file, int line) {
    DebugMemory::EnsureGlobal();
    // A zero size becomes one byte, since malloc(0) may return null, which the record would
    // refuse.
    return RecordInTrackedAllocation(std::malloc(size ? size : 1), file, line);
}

void* TrackedNewArray(std::size_t size, const char* file, int line) {
    return TrackedNew(size, file, line);
}

void* TrackedGlobalAlloc(unsigned flags, std::size_t bytes, const char* file, int line) {
    DebugMemory::EnsureGlobal();
    void* block =
        (flags & kGlobalZeroInit) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    return RecordInTrackedAllocation(block, file, line);
}

void* TryTrackedGlobalAlloc(unsigned flags, std::size_t bytes, const char* file, int line) {
    DebugMemory::EnsureGlobal();
    void* block =
        (flags & kGlobalZeroInit) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    // A failed allocation skips the record and reaches the caller as null.
    return block ? RecordInTrackedAllocation(block, file, line) : nullptr;
}

void TrackedDeleteArray(void* pointer) {
    Check(pointer != nullptr, "ptr", "globals", 536);
    Forget(pointer);
    std::free(pointer);
}

int TrackedGlobalFree(void* handle) {
    Check(handle != nullptr, "hGlob", "globals", 551);
    Forget(handle);
    std::free(handle);
    return 0;
}

// Drops only the record; the memory stays allocated until TrackedDeleteEnd frees it.
void TrackedDeleteBegin(const void* pointer) {
    Check(pointer != nullptr, "ptr", "DebugMemory", 162);
    Forget(const_cast<void*>(pointer));
}

void TrackedDeleteEnd(void* pointer) {
    std::free(pointer);
}

void FreeTrackedList(void** head) {
    void* element = *head;
    while (element) {
        // Read before the release, since the link lies inside the block being freed.
        void* next = NextAt(element, 4);
        TrackedDeleteArray(element);
        element = next;
    }
    *head = nullptr;
}

// The link is at byte 6 here, and first is passed by value, so the caller must drop its own
// pointer afterwards.
void FreeTrackedChain(void* first) {
    while (first) {
        void* next = NextAt(first, 6);
        TrackedDeleteArray(first);
        first = next;
    }
}

void FreeTrackedNodes(void* first) {
    while (first) {
        void* next = NextAt(first, 4);
        TrackedDeleteArray(first);
        first = next;
    }
}
