/*
 * Saves the manager's current pool, switches to another, and puts the saved one back on
 * destruction.
 */
#include "store/CurrentPoolScope.h"

#include "store/MemoryManager.h"

CurrentPoolScope::CurrentPoolScope(NewMemoryPool* pool)
    : _previous(MemoryManager::Instance()->CurrentPoolOrNull()) {
    MemoryManager::Instance()->SetCurrentPool(pool);
}

CurrentPoolScope::~CurrentPoolScope() {
    MemoryManager::Instance()->SetCurrentPool(_previous);
}
