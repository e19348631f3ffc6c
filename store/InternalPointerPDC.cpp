#include "store/InternalPointerPDC.h"

#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

void InternalPointerPDC::WillWrite(void* field) {
    if (!field) return;
    // Every link written goes through here: the manager's pool is read
    // directly once it exists, and asked for (with its checks) otherwise.
    MemoryManager* manager = MemoryManager::_instance ? MemoryManager::_instance : MemoryManager::Instance();
    NewMemoryPool* pool = manager->CurrentPoolOrNull();
    (pool ? pool : manager->CurrentPool())->Touch(field);
}
