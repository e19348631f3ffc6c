/*
 * Saves whichever pool is current through PoolWriter and returns its result, so a pool must be
 * current before the call.
 */
#include "store/DocumentFileSave.h"

#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"
#include "store/PoolWriter.h"

SaveResult SaveDocumentFile(ObjectFile& file) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    Check(pool != nullptr, "_instance->_currentPool", "MemoryManager", __LINE__);
    return PoolWriter(*pool, file, SaveExtent::ReachedFromDocument).Write();
}
