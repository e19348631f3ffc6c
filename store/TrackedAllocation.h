#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Allocation routines that record every block they hand out, with the source
// file name and line of the caller, in the registry of live allocations
// (DebugMemory). Releasing a block the registry does not know ends the process.

// Flag of TrackedGlobalAlloc: the memory is zero-initialised (the pools always ask for it).
constexpr unsigned kGlobalZeroInit = 0x40;

void* TrackedNew(std::size_t size, const char* file, int line);
void* TrackedNewArray(std::size_t size, const char* file, int line);
void* TrackedGlobalAlloc(unsigned flags, std::size_t bytes, const char* file, int line);

// Like TrackedGlobalAlloc, but an exhausted allocator returns null instead of
// ending the process (for callers that can refuse the work, such as a file reader).
void* TryTrackedGlobalAlloc(unsigned flags, std::size_t bytes, const char* file, int line);

void TrackedDeleteArray(void* pointer);
int TrackedGlobalFree(void* handle);

// The two halves of TrackedDelete: checking and forgetting the block (before its
// destructor runs, so a double release stops before anything is destroyed twice),
// then returning its memory.
void TrackedDeleteBegin(const void* pointer);
void TrackedDeleteEnd(void* pointer);

// Object construction in tracked memory: `TrackedCreate<Pool>("MemoryManager", 47, size)`.
template <class T, class... Args> T* TrackedCreate(const char* file, int line, Args&&... args) {
    void* memory = TrackedNew(sizeof(T), file, line);
    return new (memory) T(static_cast<Args&&>(args)...);
}

// Releases an object made with TrackedCreate: checks it, forgets it, destroys it.
template <class T> void TrackedDelete(T* pointer) {
    TrackedDeleteBegin(pointer);
    pointer->~T();
    TrackedDeleteEnd(pointer);
}

// Release of singly linked chains of tracked blocks, one block at a time.
// FreeTrackedList: next pointer in the second 32-bit word; clears the head.
void FreeTrackedList(void** head);
// FreeTrackedChain: next pointer at byte offset 6.
void FreeTrackedChain(void* first);
// FreeTrackedNodes: next pointer in the second 32-bit word; the caller's head stays.
void FreeTrackedNodes(void* first);
