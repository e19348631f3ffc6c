#pragma once

#include <mutex>

// One live tracked allocation: the block, a private copy of the allocating
// source file name, the line, and the next record of the registry.
struct DebugMemoryRecord {
    void* _address;
    char* _file;
    int _line;
    DebugMemoryRecord* _next;

    DebugMemoryRecord(void* address, const char* file, int line);
    ~DebugMemoryRecord();
    DebugMemoryRecord(const DebugMemoryRecord&) = delete;
    DebugMemoryRecord& operator=(const DebugMemoryRecord&) = delete;
};

// The registry of live tracked allocations: a singly linked list kept in
// allocation order. It owns its records, never the blocks they describe, and
// exists to catch releases of blocks that were never handed out or were
// already given back. A lock guards it because the MIDI-input thread may make
// a tracked allocation.
class DebugMemory {
public:
    DebugMemory() = default;
    ~DebugMemory();
    DebugMemory(const DebugMemory&) = delete;
    DebugMemory& operator=(const DebugMemory&) = delete;

    void Add(void* address, const char* file, int line);
    void Remove(void* address);
    void Report() const;

    bool Contains(const void* address) const;
    DebugMemoryRecord* Head() const { return _head; }
    DebugMemoryRecord* Tail() const { return _tail; }

    // The program-wide registry: null until the first tracked allocation.
    static DebugMemory* Global();
    static DebugMemory& EnsureGlobal();
    // Empties and deletes the program-wide registry (at program end and in tests).
    static void DestroyGlobal();

private:
    DebugMemoryRecord* _head = nullptr;
    DebugMemoryRecord* _tail = nullptr;
    mutable std::mutex _lock;
};

void ReportLiveAllocations();
