#include "store/PersistentFrame.h"

#include "platform/AssertFailed.h"

void* PersistentAllocate(std::size_t size, const ClassRegistration& record) {
    Check(size == static_cast<std::size_t>(record.Size()), "size == record.Size()", "PersistentFrame", 1);
    void* object = MemoryManager::Allocate(static_cast<uint32_t>(size), record.Name());
    // Registered sizes are below the pool's limit, so only a broken pool answers null.
    Check(object != nullptr, "object", "PersistentFrame", 2);
    return object;
}
