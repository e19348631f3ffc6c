/*
 * Tracks live allocations as a linked list of records, appended by Add and unlinked by Remove
 * under the registry's own lock. A second, file-level mutex covers creating and destroying the
 * program-wide registry, so EnsureGlobal makes just one. Each record owns a copy of its file name,
 * while the tracked block itself is left untouched.
 */
#include "store/DebugMemory.h"

#include "platform/AssertFailed.h"

#include <cstdlib>
#include <cstring>

namespace {
DebugMemory* gRegistry = nullptr;
std::mutex gRegistryCreation;
} // namespace

DebugMemoryRecord::DebugMemoryRecord(void* address, const char* file, int line)
    : _address(address), _file(nullptr), _line(line), _next(nullptr) {
    Check(address && file, "ptr && name", "DebugMemory", 12);
    std::size_t length = std::strlen(file);
    // The extra byte holds the terminating zero, which the memcpy below copies along with the
    // name.
    _file = static_cast<char*>(std::malloc(length + 1));
    Check(_file != nullptr, "ptr && name", "DebugMemory", 12);
    std::memcpy(_file, file, length + 1);
}

DebugMemoryRecord::~DebugMemoryRecord() {
    std::free(_file);
}

DebugMemory::~DebugMemory() {
    Report();
    DebugMemoryRecord* record = _head;
    while (record) {
        // The successor is read first because deleting the record frees the link to it.
        DebugMemoryRecord* next = record->_next;
        delete record;
        record = next;
    }
    _head = _tail = nullptr;
}

void DebugMemory::Add(void* address, const char* file, int line) {
    // Built before the lock is taken, so allocating and copying the name do not hold up other
    // threads.
    auto* record = new DebugMemoryRecord(address, file, line);
    std::lock_guard<std::mutex> guard(_lock);
    if (!_tail) {
        _head = _tail = record;
    } else {
        _tail->_next = record;
        _tail = record;
    }
}

void DebugMemory::Remove(void* address) {
    DebugMemoryRecord* found = nullptr;
    {
        std::lock_guard<std::mutex> guard(_lock);
        DebugMemoryRecord* previous = nullptr;
        // The walk starts at the oldest record, so if an address was added twice, the earlier
        // entry goes first.
        for (DebugMemoryRecord* record = _head; record; previous = record, record = record->_next) {
            if (record->_address != address) continue;
            found = record;
            if (previous)
                previous->_next = record->_next;
            else
                _head = record->_next;
            // Removing the last record moves the tail back; for a sole record previous is null,
            // which leaves both ends null and the list empty.
            if (_tail == record) _tail = previous;
            break;
        }
    }
    // An address without a record fails here, after the lock has been released.
    Check(found != nullptr, "0", "DebugMemory", 136);
    delete found;
}

bool DebugMemory::Contains(const void* address) const {
    std::lock_guard<std::mutex> guard(_lock);
    for (DebugMemoryRecord* record = _head; record; record = record->_next)
        if (record->_address == address) return true;
    return false;
}

void DebugMemory::Report() const {
    // Nothing reads the report: the registry exists to catch mismatched releases.
}

DebugMemory* DebugMemory::Global() {
    return gRegistry;
}

DebugMemory& DebugMemory::EnsureGlobal() {
    std::lock_guard<std::mutex> guard(gRegistryCreation);
    if (!gRegistry) gRegistry = new DebugMemory();
    return *gRegistry;
}

void DebugMemory::DestroyGlobal() {
    std::lock_guard<std::mutex> guard(gRegistryCreation);
    delete gRegistry;
    // Cleared so that a later EnsureGlobal builds a fresh registry.
    gRegistry = nullptr;
}

void ReportLiveAllocations() {
    if (DebugMemory* registry = DebugMemory::Global()) registry->Report();
}
